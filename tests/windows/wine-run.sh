#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one Windows program, or one test harness that drives Wine itself, in a
# Wine prefix of its own, in a temporary folder removed afterwards; nothing of
# the host user's is touched.
#   wine-run.sh [--path DIR]... [--fonts DIR] [--] PROGRAM.exe [ARGS...]
#   wine-run.sh [--path DIR]... [--fonts DIR] [--] COMMAND [ARGS...]
# --path: a host folder the program takes DLLs from (WINEPATH).
# --fonts: the font folder of Qt's offscreen platform plug-in (QT_QPA_FONTDIR),
#   which finds none of Wine's.
# From the environment:
#   PINDORO_WINE_TEMPLATE  a prefix made by wineboot to clone (hard links)
#                          instead of making one here, which takes a while
#   PINDORO_WINE_DISPLAY   "xvfb": an X server of its own (1280x1024)
#   PINDORO_WINE_LOCALE    a locale such as zh_TW.UTF-8, compiled into a
#                          private LOCPATH when the machine has none
# QT_* variables reach the program, as Wine hands none of the host's over.
# Exits with the program's exit code.
set -euo pipefail

paths=()
fonts=
while [ $# -gt 0 ]; do
  case $1 in
    --path) paths+=("$2"); shift 2 ;;
    --fonts) fonts=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: wine-run.sh [--path DIR]... PROGRAM [ARGS...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/pindoro-wine.XXXXXX")
xvfb=
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A Unix path as Wine's programs see it: drive Z: is the root.
windows_path() {
  local p
  p=$(realpath -m "$1")
  echo "Z:${p//\//\\}"
}

export WINEPREFIX=$work/prefix
export WINEDLLOVERRIDES=winemenubuilder.exe=d
export WINEDEBUG=${WINEDEBUG:--all}
# Qt Test writes to the debugger channel when there is no console.
export WINEQT_FORCE_STDERR_LOGGING=1
while read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)

if [ -n "${PINDORO_WINE_LOCALE:-}" ]; then
  # locale -a lists zh_TW.UTF-8 as zh_TW.utf8.
  listed=$(echo "$PINDORO_WINE_LOCALE" | tr '[:upper:]' '[:lower:]' | tr -d -)
  if ! locale -a | tr '[:upper:]' '[:lower:]' | grep -qxF "$listed"; then
    export LOCPATH=$work/locales
    mkdir -p "$LOCPATH"
    # localedef warns about the locale's own definitions and exits 1 even
    # when it has written the locale.
    localedef -i "${PINDORO_WINE_LOCALE%%.*}" -f UTF-8 "$LOCPATH/$PINDORO_WINE_LOCALE" 2>/dev/null ||
      [ -f "$LOCPATH/$PINDORO_WINE_LOCALE/LC_CTYPE" ]
  fi
  export LANG=$PINDORO_WINE_LOCALE LC_ALL=$PINDORO_WINE_LOCALE
else
  export LANG=C.UTF-8 LC_ALL=C.UTF-8 # code page 1252, whatever the host user's locale
fi

if [ "${PINDORO_WINE_DISPLAY:-}" = xvfb ]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    grep -q . "$work/display" 2>/dev/null && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
  done
  export DISPLAY=:$(head -n1 "$work/display")
else
  unset DISPLAY
fi

if [ -n "${PINDORO_WINE_TEMPLATE:-}" ]; then
  # Programs write no file of a fresh prefix in place but the registry files,
  # which are copied: hard links are safe to share. (wineboot --update would
  # rewrite the DLLs in place, so no test runs it.)
  cp -al "$PINDORO_WINE_TEMPLATE" "$WINEPREFIX"
  for reg in "$WINEPREFIX"/*.reg; do
    cp --remove-destination "$PINDORO_WINE_TEMPLATE/${reg##*/}" "$reg"
  done
else
  "$(dirname "$0")/wine-prefix.sh" "$WINEPREFIX"
fi

[ -z "$fonts" ] || export WINEQT_QPA_FONTDIR="$(windows_path "$fonts")"
if [ ${#paths[@]} -gt 0 ]; then
  winepath=
  for p in "${paths[@]}"; do
    winepath+="${winepath:+;}$(windows_path "$p")"
  done
  export WINEPATH=$winepath
fi

status=0
case $1 in
  *.exe | *.EXE) wine "$@" || status=$? ;;
  *) "$@" || status=$? ;;
esac
exit "$status"
