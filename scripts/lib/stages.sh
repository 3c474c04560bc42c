# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Stages of a test run: each one runs whatever happened before it, its
# results are counted, and one plain line adds them all up at the end.
# Source it from bash.
#
#   stage NAME COMMAND ...     runs COMMAND (output shown as it comes) and
#                              counts what it reports; never stops the run
#   stage_step NAME COMMAND ...
#                              runs a step that tests nothing itself (a build,
#                              an install); its failure counts as one failed
#                              and it returns non-zero, so that what needs it
#                              can be left out
#   stages_summary             prints a table of the stages, then last
#                              "N passed, N failed[, N skipped]"; returns
#                              non-zero when anything failed
#
# A stage reports in one of two ways:
#   - ctest's closing line "N% tests passed, N tests failed out of M" (summed
#     over every ctest the stage ran; tests listed as "(Skipped)" or
#     "(Disabled)" under "did not run" count as skipped);
#   - a last line "WORD: N passed, N failed" with ", N skipped" optional.
# A stage that exits non-zero with no failure counted, or reports nothing at
# all, counts as one failure: a run that tested nothing is no pass.

stages_passed=0
stages_failed=0
stages_skipped=0
stages_table=()

# Prints "passed failed skipped" for the output in file $1.
stages_count() {
  local log=$1 last
  last=$(grep -v '^[[:space:]]*$' "$log" | tail -n 1 || true)
  if [[ $last =~ ^[A-Za-z0-9_.+-]+:\ ([0-9]+)\ passed,\ ([0-9]+)\ failed(,\ ([0-9]+)\ skipped)?$ ]]; then
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[4]:-0}"
    return
  fi
  awk '
    /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/ {
      for (i = 1; i <= NF; i++) if ($i == "out") total += $(i + 2)
      failed += $4; runs++
    }
    /^[[:space:]]*[0-9]+ - .*\((Skipped|Disabled)\)[[:space:]]*$/ { skipped++ }
    END {
      if (!runs) { print "none"; exit }
      printf "%d %d %d\n", total - failed - skipped, failed, skipped
    }' "$log"
}

stages_add() {
  local name=$1 passed=$2 failed=$3 skipped=$4
  stages_passed=$((stages_passed + passed))
  stages_failed=$((stages_failed + failed))
  stages_skipped=$((stages_skipped + skipped))
  stages_table+=("$(printf '%-22s %7d %7d %8d' "$name" "$passed" "$failed" "$skipped")")
}

stage() {
  local name=$1 log status counts passed failed skipped
  shift
  log=$(mktemp)
  echo "== stage $name: $*"
  set +e
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  counts=$(stages_count "$log")
  rm -f "$log"
  if [ "$counts" = none ]; then
    echo "== stage $name reported no count (exit code $status): counted as one failure"
    counts="0 1 0"
  fi
  read -r passed failed skipped <<<"$counts"
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    echo "== stage $name exited with $status but counted no failure: counted as one"
    failed=1
  fi
  stages_add "$name" "$passed" "$failed" "$skipped"
  return 0
}

stage_step() {
  local name=$1
  shift
  echo "== step $name: $*"
  if "$@"; then
    return 0
  fi
  echo "== step $name failed: counted as one failure; what needs it is left out"
  stages_add "$name" 0 1 0
  return 1
}

stages_summary() {
  echo
  printf '%-22s %7s %7s %8s\n' stage passed failed skipped
  printf '%s\n' "${stages_table[@]}"
  local line="$stages_passed passed, $stages_failed failed"
  [ "$stages_skipped" -eq 0 ] || line+=", $stages_skipped skipped"
  echo "$line"
  [ "$stages_failed" -eq 0 ]
}
