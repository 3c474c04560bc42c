#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's picture of the recorder: pindoro-recorder on Xvfb under
# openbox, with a few texts recorded by record_family, written as a PNG.
#   recorder_shot.sh RECORDER RECORD_FAMILY WORK OUT.png
set -euo pipefail
recorder=$1 record=$2 work=$3 out=$4
rm -rf "$work" && mkdir -p "$work"
export XDG_DATA_HOME=$work/data
QT_QPA_PLATFORM=offscreen "$record" "$work" "紅色=1" "綠色=2" "3=3" "圓形=4" >/dev/null
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 900x700x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
sleep 1
ALSA_CONFIG_PATH=/dev/null LC_ALL=C.UTF-8 "$recorder" >"$work/recorder.log" 2>&1 &
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Pindoro Recorder$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no recorder window" >&2; exit 1; }
xdotool windowmove "$window" 20 20
sleep 1
import -window root -crop 662x588+19+0 "$out"
kill "$xvfb"
echo "written: $out"
