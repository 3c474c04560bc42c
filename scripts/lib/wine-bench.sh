# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the Windows benchmarks set up before they measure under Wine. Source it
# from bash, in the project folder.
#
#   wine_bench_start NAME   builds build-windows with its tests, then makes
#                           a folder of the run's own in $work (removed on
#                           exit), with a Wine prefix made once for every
#                           Wine run of the benchmark; $work/run is free for
#                           the run's files
#   wine_bench_run COMMAND [ARGS...]
#                           runs COMMAND (a harness that drives Wine) in a
#                           clone of that prefix, through
#                           tests/windows/wine-run.sh, which also reads any
#                           PINDORO_WINE_* given before the call
# shellcheck disable=SC2034 # for the script that sources this
work=

wine_bench_start() {
  scripts/build-windows.sh --tests >&2
  work=$(mktemp -d "${TMPDIR:-/tmp}/pindoro-$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  tests/windows/wine-prefix.sh "$work/prefix"
}

wine_bench_run() {
  PINDORO_WINE_TEMPLATE=$work/prefix tests/windows/wine-run.sh -- "$@"
}
