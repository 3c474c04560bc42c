#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the speech library's text entry with libFuzzer (Debian's clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz, starting
# from the committed corpus of the board's own Big5 texts.
#   run-fuzz.sh [SECONDS]   how long to fuzz (default 60)
# Crashes land in build-fuzz/findings/ and fail the run; copy them into
# tests/fuzz/regressions/ so that every build replays them. The last line
# counts the run: "fuzz: 1 passed, 0 failed".
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz
cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_speech_text

# The corpus grows in build-fuzz; the committed one stays as it is.
mkdir -p build-fuzz/corpus build-fuzz/findings
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
build-fuzz/fuzz_speech_text -max_total_time="$seconds" -max_len=512 -timeout=20 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 \
  build-fuzz/corpus tests/fuzz/corpus tests/fuzz/regressions || status=$?
# One fuzz run, counted as one test.
if [ "$status" -eq 0 ]; then
  echo "fuzz: 1 passed, 0 failed"
else
  echo "fuzz: 0 passed, 1 failed"
  exit "$status"
fi
