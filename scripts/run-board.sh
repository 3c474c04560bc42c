#!/usr/bin/env bash
# Builds the board and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset dev
cmake --build build --parallel "$(nproc)"
exec build/pindoro
