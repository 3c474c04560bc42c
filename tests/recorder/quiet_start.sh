#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# pindoro-recorder started on an X server (Xvfb) in a session that names no
# runtime folder (XDG_RUNTIME_DIR), as from a bare login or a cron job: its
# window opens and it writes nothing to its output, no warning of Qt's.
#   quiet_start.sh RECORDER
set -euo pipefail
recorder=$1
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/pindoro-quiet-start.XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$work"' EXIT
xvfb_start "$work" 800x600 || { echo "no X server" >&2; exit 1; }
mkdir "$work/tmp"
env -u XDG_RUNTIME_DIR TMPDIR="$work/tmp" XDG_DATA_HOME="$work/data" ALSA_CONFIG_PATH=/dev/null \
  LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$recorder" >"$work/output" 2>&1 &
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Pindoro Recorder$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no recorder window within 30 s; it wrote:" >&2; cat "$work/output" >&2; exit 1; }
if [ -s "$work/output" ]; then
  echo "the recorder wrote:" >&2
  cat "$work/output" >&2
  exit 1
fi
echo "the recorder's window opened, and it wrote nothing"
