#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory and undefined-behaviour checks:
#  1. everything built with AddressSanitizer and UndefinedBehaviorSanitizer
#     (LeakSanitizer at exit) in build-asan, then the unit, voice, monkey,
#     speech-library and fault tests run in it;
#  2. valgrind's memcheck over the speech library's tests in a plain build
#     (PINDORO_PLAIN_PRESET, monkey or test, monkey unless set).
# Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
suppressions=$PWD/tests/faults/sanitizer

cmake --preset asan
cmake --build build-asan --parallel "$jobs"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure --parallel "$jobs" \
  -L 'unit|voice|monkey|govcapi|faults' -LE 'e2e|package'
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

preset=${PINDORO_PLAIN_PRESET:-monkey}
plain=build-$preset
cmake --preset "$preset"
cmake --build "$plain" --parallel "$jobs"
# A test with a memcheck error or a definite leak exits 99, which fails it.
ctest --test-dir "$plain" --output-on-failure --parallel "$jobs" -L govcapi \
  --overwrite MemoryCheckCommand=/usr/bin/valgrind \
  --overwrite "MemoryCheckCommandOptions=--error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite --track-origins=yes --suppressions=$suppressions/valgrind.supp" \
  -T memcheck
