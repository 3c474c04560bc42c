#!/usr/bin/env bash
# Inside a throwaway root, as root: makes an ordinary user and runs every
# scenario of sound_check as that user against SOUND_SERVER, each bounded in
# time. Prints each scenario's lines; the caller counts the PASS lines.
#   in-root.sh PROGRAM_DIR SCENARIO...
set -euo pipefail
bin=$1
shift
id tester >/dev/null 2>&1 || useradd -m -u 4711 tester
home=/home/tester
runtime=/tmp/runtime-tester
mkdir -p "$runtime" "$home/.config/wireplumber/bluetooth.lua.d"
# Without logind, WirePlumber's bluetooth monitor makes it quit.
cat >"$home/.config/wireplumber/bluetooth.lua.d/80-headless.lua" <<'LUA'
bluez_monitor.enabled = false
bluez_monitor.properties["with-logind"] = false
LUA
chown -R tester:tester "$runtime" "$home"
chmod 700 "$runtime"

as_tester() {
  setpriv --reuid=tester --regid=tester --init-groups --reset-env -- \
    /usr/bin/env HOME=$home USER=tester XDG_RUNTIME_DIR=$runtime TMPDIR=$runtime \
    PATH=/usr/bin:/bin SOUND_SERVER="$SOUND_SERVER" SOUND_SERVER_CONTROL="$bin/server.sh" ${SOUND_CHECK_DEBUG:+SOUND_CHECK_DEBUG=1} \
    ${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS} "$@"
}

if [ "$SOUND_SERVER" = pipewire ]; then
  DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
  as_tester dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --fork --nopidfile \
    >/dev/null
fi

for scenario in "$@"; do
  echo "== $SOUND_SERVER $scenario"
  # A scenario that printed no PASS line failed, whatever it printed.
  as_tester timeout -k 5 60 "$bin/sound_check" "$scenario" || echo "  exit status $?"
  as_tester "$bin/server.sh" stop >/dev/null 2>&1 || true
done
