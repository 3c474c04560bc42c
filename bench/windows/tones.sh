#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The tone meter (bench/speech/tone_meter.cpp) for the Windows voice under
# Wine: every board text through govcapi-defaults.dll (espeak-ng's defaults)
# and govcapi.dll (the library's tuning), heard through Wine's ALSA driver and
# ALSA's file plug-in; the tables go to stdout and build-windows/tone-table.md.
# About ten minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/wine-bench.sh
wine_bench_start wine-tones
cmake --preset bench >&2
cmake --build build-bench --parallel 4 --target tone_meter >&2
wine_bench_run python3 bench/windows/tone_meter.py \
  --probe build-windows/tests/voice_probe.exe --folder build-windows \
  --meter build-bench/tone_meter --work "$work/run" | tee build-windows/tone-table.md
