# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# An X server for a check to show the board on. Source it from bash.
#
#   xvfb_start FOLDER SIZE   starts Xvfb on the first free display, with one
#                            screen of SIZE (such as 1024x768), its output in
#                            FOLDER/xvfb.log; sets xvfb_pid and DISPLAY, or
#                            returns 1
# shellcheck disable=SC2034 # for the script that sources this
xvfb_pid=

xvfb_start() {
  local folder=$1 size=$2
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  [ -s "$folder/display" ] || return 1
  DISPLAY=":$(head -n 1 "$folder/display")"
  export DISPLAY
}
