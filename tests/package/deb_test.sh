#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree, has lintian judge it as
# Debian would (no error, no warning, an override only with its reason),
# and tries it the way a user would, in a throwaway Debian 12 root of its
# own (this machine's packages are never touched): apt installs it, the
# installed board started from the PATH covers an Xvfb of this machine and
# speaks with the packaged govcapi.so, `apt-get remove` takes it away
# leaving no trace in dpkg, and the root's files are then as they were
# before.
# The root part needs root (apt, chroot); anyone else gets a skip (77) once
# the package itself has passed.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(dirname "$0")
source "$here/board_on_x.sh"
source "$here/../../scripts/lib/debian-root.sh"

launcher=
cleanup() {
  if [ -n "$launcher" ]; then
    kill "$launcher" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
  fi
  cleanup_x
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/deb/pindoro_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one pindoro_*.deb, got: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pindoro ] || fail "package name is $(field Package)"
[ "$(field Version)" = 1.0.0.0 ] || fail "package version is $(field Version)"
# What the board needs at run time but links to only indirectly, or not at all.
depends=", $(field Depends | sed 's/ ([^)]*)//g; s/ *, */, /g'), "
for p in libqt6widgets6 qt6-qpa-plugins qt6-wayland libasound2 fonts-arphic-ukai fonts-lato fonts-dejavu-core x11-xserver-utils cage xwayland; do
  case "$depends" in *", $p, "* | *", $p | "* | *" | $p, "*) ;; *) fail "Depends lacks $p: $(field Depends)";; esac
done
for script in preinst postinst prerm postrm; do
  ! dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx "./$script" ||
    fail "the package has a $script script (a package with scripts can stay behind after removal)"
done
[ "$(field Section)" = education ] || fail "the package's section is $(field Section)"
case $(field Maintainer) in
  *" <"*@tessivar.example">") ;;
  *) fail "the maintainer is not reachable at the project's domain: $(field Maintainer)" ;;
esac

# lintian, as Debian runs it on an upload: its errors and warnings fail.
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
# Every override says why, in a comment just above it (or above its group).
mkdir "$work/contents"
dpkg-deb -x "$deb" "$work/contents"
overrides=$work/contents/usr/share/lintian/overrides/pindoro
if [ -f "$overrides" ]; then
  awk '/^[[:space:]]*$/ { why = 0; next } /^#/ { why = 1; next } !why { print; bad = 1 }
    END { exit bad }' "$overrides" >"$work/unexplained" ||
    fail "lintian overrides without a reason: $(cat "$work/unexplained")"
fi
echo "ok: lintian finds no error or warning in $(basename "$deb")"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package into a Debian root needs root"
  exit 77
fi

# The root comes with what the package depends on (the first of each set of
# alternatives), kept in the cache, so that installing it downloads nothing.
mapfile -t wanted < <(field Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/[[:space:]]//g' | grep . | sort -u)
root=$work/root
debian_root_make "$root" "${wanted[@]}" || fail "could not make a Debian root with: ${wanted[*]}"
in_root() { debian_root_run --bind /tmp/.X11-unix /tmp/.X11-unix "$root" "$@"; }

# Every file of the root but the logs, caches and dpkg's own books.
snapshot() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
    -o -path ./var/log -o -path ./var/cache -o -path ./var/lib/dpkg -o -path ./var/lib/apt \
    -o -path ./var/tmp \) -prune -o -print | sort)
}
snapshot >"$work/before"

cp "$deb" "$root/var/tmp/"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "/var/tmp/$(basename "$deb")" >"$work/apt.log" 2>&1 || fail "apt-get install failed: $(cat "$work/apt.log")"
! grep -E '^Get:' "$work/apt.log" | grep -vq ' /var/tmp/pindoro_' ||
  fail "installing downloaded more than the package: $(cat "$work/apt.log")"

program=$(chroot "$root" readlink -f /usr/bin/pindoro)
voice=$(chroot "$root" dpkg -L pindoro | grep '/govcapi\.so$') || fail "the package holds no govcapi.so"
[ "$(dirname "$voice")" = "$(dirname "$program")" ] || fail "$voice is not beside $program"
desktop-file-validate "$root/usr/share/applications/com.tessivar.Pindoro.desktop" ||
  fail "installed desktop entry does not validate"
# The parents' recorder, with its menu entry and manual page.
[ -x "$root/usr/bin/pindoro-recorder" ] || fail "the package holds no /usr/bin/pindoro-recorder"
[ -f "$root/usr/share/man/man1/pindoro-recorder.1.gz" ] || fail "pindoro-recorder has no manual page"
desktop-file-validate "$root/usr/share/applications/com.tessivar.Pindoro.Recorder.desktop" ||
  fail "the recorder's desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.tessivar.Pindoro.metainfo.xml" >"$work/as.log" 2>&1 ||
  fail "installed AppStream metadata does not validate: $(cat "$work/as.log")"

# Started from the PATH in a bare environment, as a launcher would, on this
# machine's Xvfb (its socket shown inside the root).
start_x
in_root /bin/sh -c 'echo $$ >/var/tmp/board.pid; exec env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$1" \
  QT_QPA_PLATFORM=xcb pindoro' board "$DISPLAY" >"$work/board.log" 2>&1 &
launcher=$!
for _ in $(seq 100); do
  [ -s "$root/var/tmp/board.pid" ] && break
  sleep 0.1
done
board_pid=$(cat "$root/var/tmp/board.pid" 2>/dev/null) || fail "the board did not start: $(cat "$work/board.log")"
wait_board_window
# The board's mappings as this machine sees them, the root's path in front.
expect_voice "$(realpath "$root")$voice"
kill "$board_pid"
wait "$launcher" 2>/dev/null || true
launcher=
board_pid=

in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q pindoro >"$work/apt.log" 2>&1 ||
  fail "apt-get remove failed: $(cat "$work/apt.log")"
state=$(chroot "$root" dpkg-query -W -f='${db:Status-Abbrev}' pindoro 2>/dev/null || true)
case $state in "" | un*) ;; *) fail "after apt-get remove, dpkg still lists pindoro as '$state'";; esac
# Nothing is left to purge (apt no longer knows the package at all); dpkg
# says so and succeeds.
chroot "$root" dpkg --purge pindoro >"$work/dpkg.log" 2>&1 || fail "dpkg --purge failed: $(cat "$work/dpkg.log")"
ls "$root"/var/lib/dpkg/info/pindoro.* >/dev/null 2>&1 && fail "dpkg keeps files of pindoro: $(ls "$root"/var/lib/dpkg/info/pindoro.*)"
snapshot >"$work/after"
diff "$work/before" "$work/after" >"$work/left" || fail "the root's files differ after removal: $(cat "$work/left")"

echo "PASS: $(basename "$deb") installs, speaks and goes again, leaving nothing"
