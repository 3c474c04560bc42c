# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# A long step that writes only to its log still tells the user it is alive.
# Source it from bash.
#
#   progress_run WHAT EXPECTED LOG COMMAND ...
#       runs COMMAND with its output into LOG, says at the start what it
#       does and how long it is expected to take (EXPECTED, free text), and
#       every PINDORO_PROGRESS_SECONDS (30) one line on stderr: the time so
#       far and, where the log has them, the build tool's step counts
#       ("[412/2153]" of ninja, "[ 40%]" of make). Returns COMMAND's status.

progress_last_step() {
  # The last step count in the log; ninja rewrites its status line with \r.
  tr '\r' '\n' <"$1" 2>/dev/null | grep -oE '^\[ *[0-9]+(/[0-9]+|%)\]' | tail -n 1 | tr -d '[] '
}

progress_run() {
  local what=$1 expected=$2 log=$3
  shift 3
  local every=${PINDORO_PROGRESS_SECONDS:-30} start=$SECONDS pid status waited step
  echo "$what: expected to take $expected" >&2
  "$@" >"$log" 2>&1 &
  pid=$!
  waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    waited=$((waited + 1))
    if [ "$waited" -ge "$every" ] && kill -0 "$pid" 2>/dev/null; then
      waited=0
      step=$(progress_last_step "$log")
      printf '%s: %d min %02d s%s\n' "$what" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)) \
        "${step:+, step $step}" >&2
    fi
  done
  status=0
  wait "$pid" || status=$?
  return "$status"
}
