#!/bin/bash
# Runs a program on a private Xvfb display of its own, without a window
# manager ("none") or with openbox ("openbox"):
#   run_x11.sh none|openbox PROGRAM [ARGS...]
# The display number comes from Xvfb itself (-displayfd), so that tests run
# side by side never share a server. Every wait is bounded.
set -u

wm=${1:?window manager: none or openbox}
shift
case $wm in none|openbox) ;; *) echo "run_x11.sh: unknown window manager '$wm'" >&2; exit 2 ;; esac

for tool in Xvfb xprop; do
    command -v "$tool" >/dev/null || { echo "run_x11.sh: $tool is not installed" >&2; exit 2; }
done
if [ "$wm" = openbox ] && ! command -v openbox >/dev/null; then
    echo "run_x11.sh: openbox is not installed" >&2
    exit 2
fi

work=$(mktemp -d)
xvfb=
manager=
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
number=
read -r -t 30 number <"$work/displayfd"
if [ -z "$number" ]; then
    echo "run_x11.sh: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"
export QT_QPA_PLATFORM=xcb
export ZANDLE_TEST_WM=$wm
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY XAUTHORITY

if [ "$wm" = openbox ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    manager=$!
    # Up once it publishes its check window; give it 30 s at most.
    up=
    for _ in $(seq 600); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            up=1
            break
        fi
        kill -0 "$manager" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$up" ]; then
        echo "run_x11.sh: openbox did not come up" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
fi

"$@"
