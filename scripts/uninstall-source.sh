#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Undoes `cmake --install BUILD_DIR --prefix PREFIX`: removes every file that
# install wrote (BUILD_DIR/install_manifest.txt), then each folder it left
# empty, but never PREFIX itself, its first-level folders (bin, lib, share)
# nor share/man, which the system owns (Debian makes them all in /usr/local).
#   uninstall-source.sh BUILD_DIR PREFIX
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR PREFIX" >&2
  exit 2
fi
manifest=$1/install_manifest.txt
prefix=$(realpath -m "$2")
[ -f "$manifest" ] || { echo "no $manifest: nothing was installed from $1" >&2; exit 1; }

removed=0
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  case $file in
    "$prefix"/*/*) ;;
    *) echo "skipping $file: not inside $prefix" >&2; continue ;;
  esac
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    removed=$((removed + 1))
  fi
  dir=$(dirname "$file")
  while [ "$(dirname "$dir")" != "$prefix" ] && [ "$dir" != "$prefix" ] &&
    [ "$dir" != "$prefix/share/man" ]; do
    rmdir -- "$dir" 2>/dev/null || break
    dir=$(dirname "$dir")
  done
done <"$manifest"
echo "removed $removed files installed under $prefix"
