#!/bin/sh
# Runs a test on a private X server (Xvfb) with a window manager (openbox,
# when installed), and stops both afterwards.
#   run_with_x.sh COMMAND...
set -eu
work=$(mktemp -d)
xvfb=""
wm=""
finish() {
    for pid in $wm $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
# Xvfb writes its display number once it accepts clients.
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$work/display")"
if command -v openbox >/dev/null 2>&1; then
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm=$!
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
        tries=$((tries + 1))
        [ "$tries" -gt 200 ] && break
        sleep 0.05
    done
fi
export QT_QPA_PLATFORM=xcb
"$@"
