#!/usr/bin/env bash
# Builds everything and runs every test: unit, voice library, end to end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build-test --parallel "$jobs"
ctest --test-dir build-test --output-on-failure --parallel "$jobs"

# Reliability: the sanitizer build and valgrind (over the plain build above),
# then a bounded fuzz run of the speech library's text entry.
PINDORO_PLAIN_BUILD=build-test scripts/run-sanitized-tests.sh
scripts/run-fuzz.sh 60
scripts/run-windows-tests.sh
scripts/run-sound-tests.sh build-test
