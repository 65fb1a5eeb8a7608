#!/bin/sh
# Runs a test on a private session bus on which the fake add-in program is
# started by bus activation under three names, with VB.INI and the add-ins'
# logs in a temporary folder. When the test fails, the add-ins' logs and
# output follow its own, since nothing else keeps them.
#   run_with_bus.sh FAKEADDIN COMMAND...
set -eu
fake="$1"
shift
work=$(mktemp -d)
status=1
finish() {
    if [ "$status" -ne 0 ]; then
        for log in "$work"/log/*; do
            [ -f "$log" ] || continue
            printf '\n----- %s -----\n' "${log##*/}" >&2
            cat "$log" >&2
        done
    fi
    rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/data/dbus-1/services" "$work/config" "$work/log"
# A bus may send the output of the programs it starts to the system journal:
# each add-in's goes to a file of its own instead. The program is exec'd, so
# the bus sees its exit status.
printf '#!/bin/sh\nout="$1"\nshift\nexec "$@" >>"$out" 2>&1\n' >"$work/logged.sh"
chmod +x "$work/logged.sh"
for entry in "FakeAddIn:--slow-exit" "FailingAddIn:--fail-connect" "VanishingAddIn:--vanish-on-click"; do
    name="DevhostTest.${entry%%:*}"
    options="${entry#*:}"
    printf '[D-BUS Service]\nName=%s\nExec=%s %s %s --name %s --log %s %s\n' \
        "$name" "$work/logged.sh" "$work/log/$name.output" "$fake" "$name" \
        "$work/log/$name.log" "$options" >"$work/data/dbus-1/services/$name.service"
done
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" DEVHOST_TEST_LOG="$work/log"
unset DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- "$@" && status=0 || status=$?
exit "$status"
