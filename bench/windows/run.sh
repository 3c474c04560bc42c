#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows voice under Wine: time from the call to the first audible sample
# at ALSA (Wine's ALSA driver, ALSA's file plug-in over the null device), for
# govcapi.dll and for a plain waveOut client that keeps its device open, phrase
# by phrase in turn in the same prefix; and each call's time on the caller's
# thread. About two minutes.
#   bench/windows/run.sh [ROUNDS]     default 12 phrases each
# Builds build-windows with its tests (scripts/build-windows.sh --tests, whose
# probe drives both); the table goes to stdout and build-windows/voice-table.md.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-12}
source scripts/lib/wine-bench.sh
wine_bench_start wine-bench
wine_bench_run python3 bench/windows/voice_latency.py \
  --probe build-windows/tests/voice_probe.exe --library build-windows/govcapi.dll \
  --rounds "$rounds" --work "$work/run" | tee build-windows/voice-table.md
