#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: unit, voice library, end to end,
# then the reliability checks. Every stage runs even when one before it
# failed; the last line adds them all up: "N passed, N failed[, N skipped]".
# A stage is one line: `stage NAME COMMAND...` (see scripts/lib/stages.sh for
# what a stage's command must print).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh
jobs=$(nproc)

if stage_step dependencies scripts/install-deps.sh test; then
  # Licences and named hosts of the tracked files.
  stage sources scripts/check-sources.sh
  if stage_step build-test bash -c "cmake --preset test &&
      cmake --build build-test --parallel $jobs"; then
    stage tests ctest --test-dir build-test --output-on-failure --parallel "$jobs"
    # Reliability: the sanitizer build and valgrind (over the plain build
    # above), then a bounded fuzz run of the speech library's text entry.
    stage sanitizers env PINDORO_PLAIN_PRESET=test scripts/run-sanitized-tests.sh
    # The voice library against PipeWire and PulseAudio, in Debian roots.
    stage sound scripts/run-sound-tests.sh build-test
  fi
  stage fuzz scripts/run-fuzz.sh 60
fi
# The 32-bit Windows board, its tests and its setup program under Wine.
stage windows scripts/run-windows-tests.sh

stages_summary
