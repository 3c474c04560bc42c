#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a Wine prefix for the tests at PREFIX: Wine's default set-up (64-bit,
# with 32-bit programs through wine32), no menu entries on the host, and no
# crash dialog waiting for a click when a program faults.
#   wine-prefix.sh PREFIX
set -euo pipefail
export WINEPREFIX=$1
export WINEDLLOVERRIDES=winemenubuilder.exe=d WINEDEBUG=-all
unset DISPLAY
mkdir -p "$(dirname "$WINEPREFIX")"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wineboot -i >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
