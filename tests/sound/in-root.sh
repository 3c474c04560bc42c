#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a throwaway root, as root: makes an ordinary user and runs PROGRAM
# (from PROGRAM_DIR) once for each ARG as that user against SOUND_SERVER,
# each run bounded in time. The callers read the programs' lines.
#   in-root.sh PROGRAM_DIR PROGRAM ARG...
set -euo pipefail
bin=$1 program=$2
shift 2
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
    PATH=/usr/bin:/bin SOUND_SERVER="$SOUND_SERVER" SOUND_SERVER_CONTROL="$bin/server.sh" \
    SOUND_SERVER_READY=$runtime/server.ready ${SOUND_CHECK_DEBUG:+SOUND_CHECK_DEBUG=1} \
    ${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS} "$@"
}

if [ "$SOUND_SERVER" = pipewire ]; then
  DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
  # Its own bus for the run, ended with it: the root outlives the script.
  bus_pid=$(as_tester dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --fork \
    --nopidfile --print-pid)
  trap 'kill "$bus_pid" 2>/dev/null || true' EXIT
fi

for arg in "$@"; do
  echo "== $SOUND_SERVER $arg"
  as_tester timeout -k 5 "${SOUND_TIME_LIMIT:-60}" "$bin/$program" "$arg" || echo "  exit status $?"
  as_tester "$bin/server.sh" stop >/dev/null 2>&1 || true
done
