#!/bin/sh
# Runs a test on a private session bus on which the fake add-in program is
# started by bus activation under three names, with VB.INI and the add-ins'
# logs in a temporary folder.
#   run_with_bus.sh FAKEADDIN COMMAND...
set -eu
fake="$1"
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/dbus-1/services" "$work/config" "$work/log"
for entry in "FakeAddIn:" "FailingAddIn:--fail-connect" "VanishingAddIn:--vanish-on-click"; do
    name="DevhostTest.${entry%%:*}"
    options="${entry#*:}"
    printf '[D-BUS Service]\nName=%s\nExec=%s --name %s --log %s %s\n' \
        "$name" "$fake" "$name" "$work/log/$name.log" "$options" >"$work/data/dbus-1/services/$name.service"
done
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" DEVHOST_TEST_LOG="$work/log"
unset DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- "$@"
