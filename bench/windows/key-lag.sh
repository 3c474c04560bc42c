#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Keys at 50, 110 and 330 a second under Wine: when the board has acted on
# the last of 1,000, beside a bare Qt window (the floor) in the same prefix,
# and when a low-level hook installed before both saw it. A few minutes.
#   bench/windows/key-lag.sh [ROUNDS]     default 3 bursts a rate and program
# Uses build-windows as scripts/build-windows.sh --tests made it; the table
# goes to stdout and build-windows/key-lag-table.md.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-3}
source scripts/lib/wine-bench.sh
wine_bench_start wine-bench
PINDORO_WINE_DISPLAY=xvfb wine_bench_run python3 bench/windows/key_lag.py \
  --program build-windows/pindoro.exe --bare build-windows/bare_window.exe \
  --voice build-windows/tests/voices/recording_voice/govcapi.dll \
  --watch build-windows/key_watch.exe --show build-windows/window_show.exe \
  --rounds "$rounds" --work "$work/run" | tee build-windows/key-lag-table.md
