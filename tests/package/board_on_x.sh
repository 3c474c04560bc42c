# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package tests: starts an installed board on its own Xvfb and
# looks at it from outside, the way a user's desktop would.

fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"

work=$(mktemp -d)
board_pid=
cleanup_x() {
  local pid
  for pid in $board_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

# Starts Xvfb on the first free display; sets DISPLAY.
start_x() {
  xvfb_start "$work" 1024x768 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# start_board PATH COMMAND...: runs COMMAND in a bare environment with that
# PATH, as a desktop launcher would, and waits for its visible window
# (sets board_pid and board_window).
start_board() {
  local path=$1
  shift
  env -i PATH="$path" HOME="$work" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    "$@" >"$work/board.log" 2>&1 &
  board_pid=$!
  wait_board_window
}

# Waits for the visible window of the running board_pid (sets board_window).
wait_board_window() {
  board_window=
  for _ in $(seq 150); do
    kill -0 "$board_pid" 2>/dev/null || fail "the board exited: $(cat "$work/board.log")"
    board_window=$(xdotool search --onlyvisible --pid "$board_pid" 2>/dev/null | head -n1) || true
    [ -n "$board_window" ] && break
    sleep 0.2
  done
  [ -n "$board_window" ] || fail "no board window within 30 s: $(cat "$work/board.log")"
}

# expect_voice LIBRARY: the running board has loaded exactly that file.
# Matched by device and inode: a board in a Debian root may show its files
# under another path than the one this script sees.
expect_voice() {
  local lib=$1 dev ino
  dev=$(stat -L -c '%d' "$lib") || fail "no $lib"
  ino=$(stat -L -c '%i' "$lib")
  dev=$(printf '%02x:%02x' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))))
  for _ in $(seq 100); do
    awk -v dev="$dev" -v ino="$ino" '$4 == dev && $5 == ino { found = 1 } END { exit !found }' \
      "/proc/$board_pid/maps" && return 0
    sleep 0.1
  done
  echo "voice libraries mapped by the board:" >&2
  grep -F govcapi "/proc/$board_pid/maps" >&2 || echo "  none" >&2
  fail "the board did not load $lib"
}
