#!/usr/bin/env bash
# Builds the Debian package from the build tree, installs it on this machine
# with apt, starts the installed board from the PATH on Xvfb and checks that
# it speaks with the packaged govcapi.so; then removes the package again.
# Needs root (apt); anyone else gets a skip (77).
#   deb_test.sh BUILD_DIR
set -euo pipefail
build=$1
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
source "$(dirname "$0")/board_on_x.sh"

export DEBIAN_FRONTEND=noninteractive
installed=
cleanup() {
  cleanup_x
  if [ -n "$installed" ]; then
    apt-get remove --purge -y -q pindoro >/dev/null 2>&1 || echo "could not remove pindoro" >&2
  fi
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
for p in libqt6widgets6 qt6-qpa-plugins qt6-wayland libespeak-ng1 espeak-ng-data libasound2 fonts-arphic-ukai fonts-lato fonts-dejavu-core x11-xserver-utils cage xwayland; do
  case "$depends" in *", $p, "* | *", $p | "* | *" | $p, "*) ;; *) fail "Depends lacks $p: $(field Depends)";; esac
done

installed=yes
apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get install failed: $(cat "$work/apt.log")"

program=$(readlink -f /usr/bin/pindoro)
voice=$(dpkg -L pindoro | grep '/govcapi\.so$') || fail "the package holds no govcapi.so"
[ "$(dirname "$voice")" = "$(dirname "$program")" ] || fail "$voice is not beside $program"
desktop-file-validate /usr/share/applications/com.tessivar.Pindoro.desktop ||
  fail "installed desktop entry does not validate"
appstreamcli validate --no-net /usr/share/metainfo/com.tessivar.Pindoro.metainfo.xml >"$work/as.log" 2>&1 ||
  fail "installed AppStream metadata does not validate: $(cat "$work/as.log")"

start_x
start_board /usr/bin:/bin pindoro
expect_voice "$voice"
kill "$board_pid"
wait "$board_pid" 2>/dev/null || true
board_pid=

apt-get remove --purge -y -q pindoro >"$work/apt.log" 2>&1 || fail "apt-get remove failed: $(cat "$work/apt.log")"
installed=
[ ! -e /usr/bin/pindoro ] && [ ! -e "$program" ] || fail "files left after removing the package"

echo "PASS: $(basename "$deb") installs, speaks and goes again"
