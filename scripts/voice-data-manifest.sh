#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the manifest of a voice data folder that we build and ship: a line a
# file, "<sha256> <size> <path>" (the path relative to the folder, '/' between
# its parts, sorted), into FOLDER/govcapi-manifest. The voice library checks
# the data against it before espeak-ng reads any of it
# (govcapi/voice_data_check.h).
#   scripts/voice-data-manifest.sh FOLDER
set -euo pipefail
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: voice-data-manifest.sh FOLDER" >&2
  exit 2
fi
cd "$1"
manifest=govcapi-manifest
# Written beside the folder's files only once complete, and never listed.
listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
find . -type f ! -name "$manifest" -printf '%P\n' | LC_ALL=C sort | while IFS= read -r file; do
  printf '%s %s %s\n' "$(sha256sum <"$file" | cut -d' ' -f1)" "$(stat -c %s "$file")" "$file"
done >"$listing"
cat "$listing" >"$manifest"
