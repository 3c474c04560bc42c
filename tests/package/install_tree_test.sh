#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a fresh prefix, then: the files a desktop reads pass
# their validators and fit together, and the board started through the
# child's session from that prefix covers the screen, carries its icon and
# speaks with the govcapi.so installed beside it.
#   install_tree_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/board_on_x.sh"
trap cleanup_x EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

# On the PATH: a relative link to the real program, which has its voice beside it.
link=$prefix/bin/pindoro
[ -L "$link" ] || fail "bin/pindoro is not a symlink"
case "$(readlink "$link")" in /*) fail "bin/pindoro points at an absolute path";; esac
program=$(readlink -f "$link")
[ -x "$program" ] && [ ! -L "$program" ] || fail "bin/pindoro does not lead to the program"
appdir=$(dirname "$program")
[ "$appdir" != "$prefix/bin" ] || fail "the real program must not sit in bin/"
[ -f "$appdir/govcapi.so" ] || fail "no govcapi.so beside the installed program in $appdir"
[ -f "$appdir/libespeak-ng.so.1" ] && [ -f "$appdir/espeak-ng-data/phontab" ] ||
  fail "no espeak-ng and its data beside govcapi.so in $appdir"

# Desktop entries and AppStream metadata, as installed.
desktop=$prefix/share/applications/com.tessivar.Pindoro.desktop
recorder=$prefix/share/applications/com.tessivar.Pindoro.Recorder.desktop
session=$prefix/share/xsessions/pindoro-kiosk.desktop
wayland_session=$prefix/share/wayland-sessions/pindoro-wayland.desktop
metainfo=$prefix/share/metainfo/com.tessivar.Pindoro.metainfo.xml
for f in "$desktop" "$recorder" "$session" "$wayland_session"; do
  [ -f "$f" ] || fail "missing $f"
  out=$(desktop-file-validate "$f" 2>&1) || fail "desktop-file-validate $f: $out"
  if grep -Eq ': (error|warning):' <<<"$out"; then fail "desktop-file-validate $f: $out"; fi
done
[ -f "$metainfo" ] || fail "missing $metainfo"
appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/as.log")"
# The tree as a whole: the metadata's launchable desktop entry must be there.
appstreamcli validate-tree --no-net "$prefix" >"$work/as.log" 2>&1 || fail "appstreamcli validate-tree: $(cat "$work/as.log")"

# Every command the entries start is on the installed PATH.
for f in "$desktop" "$recorder" "$session" "$wayland_session"; do
  cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$f")
  [ -x "$prefix/bin/$cmd" ] || fail "$f starts '$cmd', which the prefix does not provide in bin/"
done

# The icon the entry names exists in every size it claims, at that size.
icon=$(sed -n 's/^Icon=//p' "$desktop")
sizes=0
for png in "$prefix"/share/icons/hicolor/*x*/apps/"$icon".png; do
  [ -f "$png" ] || fail "no PNG icon named $icon"
  want=$(basename "$(dirname "$(dirname "$png")")")
  got=$(identify -format '%wx%h' "$png")
  [ "$got" = "$want" ] || fail "$png is $got, not $want"
  sizes=$((sizes + 1))
done
[ "$sizes" -ge 6 ] || fail "only $sizes PNG sizes of the icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"

# Started as the child's session would start it: only the board, no window manager.
start_x
start_board "$prefix/bin:/usr/bin:/bin" "$(sed -n 's/^Exec=//p' "$session")"
expect_voice "$appdir/govcapi.so"

geometry=$(xwininfo -id "$board_window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$geometry" = "$screen" ] || fail "in the bare session the board is $geometry on a $screen screen"

# The window icon comes from the program's own resources, all six sizes.
icons=$(xprop -len 100000000 -id "$board_window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -d '()' | sort -u | tr '\n' ' ')
for s in 16 32 48 64 128 256; do
  grep -q "Icon $s x $s " <<<"$icons" || fail "window icon lacks $s x $s (has: $icons)"
done

echo "PASS: installed tree in $prefix"
