#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The long monkey run, for a human: millions of a toddler's events through
# the real board (offscreen), checked after each one.
#   run-monkey.sh [EVENTS] [SEED]   default 5,000,000 events, a seed from the clock
# A failure prints the seed and the last events, and the command that
# replays exactly that stream.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-5000000}
seed=${2:-$(date +%s)}

cmake --preset monkey
cmake --build build-monkey --parallel "$(nproc)" --target test_monkey
echo "monkey: $events events, seed $seed"
QT_QPA_PLATFORM=offscreen PINDORO_MONKEY_EVENTS=$events PINDORO_MONKEY_SEED=$seed \
  exec build-monkey/tests/test_monkey survivesAToddler
