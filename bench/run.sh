#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release (build-bench/) and prints one table: each
# board figure beside the same figure of the floor program (a bare Qt window
# painting ten circles), measured in the same run, alternating run by run.
#   bench/run.sh           ten runs of everything; about half an hour
#   bench/run.sh --quick   three short runs, to try the bench itself
# Progress goes to stderr; the table to stdout and build-bench/bench-table.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-bench

runs=10 idle=10 presses=60 hold=60 drag_moves=3000
if [ "${1:-}" = --quick ]; then
  runs=3 idle=5 presses=30 hold=15 drag_moves=1000
fi

scripts/install-deps.sh bench >&2

cmake --preset bench >&2
cmake --build "$build" --parallel "$(nproc)" >&2

# Two X servers of the same size: the held key runs board and floor side by side.
work=$(mktemp -d)
xservers=()
cleanup() {
  for pid in "${xservers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
start_x() {
  local file=$work/display-$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp -noreset \
    3>"$file" >"$work/xvfb-$1.log" 2>&1 </dev/null &
  xservers+=($!)
  for _ in $(seq 200); do [ -s "$file" ] && break; sleep 0.05; done
  [ -s "$file" ] || { echo "Xvfb did not start" >&2; exit 1; }
}
start_x a
start_x b
display_a=:$(head -1 "$work/display-a")
display_b=:$(head -1 "$work/display-b")
export DISPLAY=$display_a
export XDG_RUNTIME_DIR=$work

probe=$build/board_probe
floor=$build/pindoro_floor
stamped=$build/bench/board/stamped
child_log=$build/bench-children.log
: >"$child_log"
if [ -f "$build/govcapi.so" ]; then
  voice="espeak-ng voice ($build/govcapi.so)"
  board=$build/pindoro
  real=(--real-voice "$build/govcapi.so")
else
  voice="stand-in voice only (govcapi.so was not built)"
  board=$stamped/pindoro
  real=()
fi

table=$build/bench-table.md
{
  echo "Board against floor, $runs runs each, $(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ), $voice."
  echo
  "$probe" header
  "$probe" startup --board "$board" --floor "$floor" --runs "$runs" --idle-seconds "$idle" \
    --log "$child_log"
  # The same board beside a voice that does nothing: what the voice library adds.
  "$probe" startup --board "$stamped/pindoro" --floor "$floor" --runs "$runs" --idle-seconds 0 \
    --label " — board with a stand-in voice" --log "$child_log"
  # And without its window icon: what decoding the icon costs.
  "$probe" startup --board "$build/pindoro_iconless" --floor "$floor" --runs "$runs" \
    --idle-seconds 0 --label " — board without window icon" --log "$child_log"
  "$probe" startup --board "$stamped/pindoro_iconless" --floor "$floor" --runs "$runs" \
    --idle-seconds 0 --label " — no window icon, stand-in voice" --log "$child_log"
  "$probe" keys --board "$stamped/pindoro" --floor "$floor" --runs "$runs" --presses "$presses" \
    --voice-log "$work/voice.log" --floor-voice "$stamped/govcapi.so" "${real[@]}" --log "$child_log"
  "$build/drag_harness" "$runs" "$drag_moves" 2>>"$child_log"
  "$probe" xdrag --board "$board" --floor "$floor" --runs "$runs" --log "$child_log"
  "$probe" hold --board "$stamped/pindoro" --floor "$floor" --runs "$runs" --seconds "$hold" \
    --display-a "$display_a" --display-b "$display_b" --voice-log "$work/voice.log" "${real[@]}" \
    --log "$child_log"
  echo
  # Where the main thread's start-up time goes, in-process (medians of $runs).
  parts=$work/parts
  for _ in $(seq "$runs"); do
    "$build/startup_parts" floor 2>>"$child_log" || true
    "$build/startup_parts" board "$build/govcapi.so" 2>>"$child_log" || true
  done >"$parts"
  printf 'Start-up parts on the main thread (startup_parts, median of %s runs, ms):' "$runs"
  for part in $(awk '{print $1}' "$parts" | awk '!seen[$0]++'); do
    printf ' %s %s;' "$part" "$(awk -v p="$part" '$1 == p {print $2}' "$parts" | sort -n |
      awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')"
  done
  echo
  # 7. The speech library's own bench (bench/speech), when it is there.
  echo
  if [ -x "$build/speech_bench" ]; then
    "$build/speech_bench" "$hold" 2>>"$child_log"
  else
    echo "(7. speech: bench/speech was not built)"
  fi
} | tee "$table"
