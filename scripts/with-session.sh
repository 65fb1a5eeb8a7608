#!/usr/bin/env bash
# Runs a command on a private X server and session bus, with the add-in in a
# program folder of its own, so that a whole-flow test touches nothing of the
# user's: usage with-session.sh [--wm] BUILD_DIR COMMAND [ARGS...]
set -euo pipefail

wm=no
if [ "${1:-}" = "--wm" ]; then wm=yes; shift; fi
build=$(cd "$1" && pwd); shift

work=$(mktemp -d "${TMPDIR:-/tmp}/zandle-session.XXXXXX")
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The add-in keeps its settings beside itself: give it a folder of its own.
mkdir -p "$work/program" "$work/config" "$work/data/dbus-1/services" "$work/runtime"
chmod 700 "$work/runtime"
[ -d "$build/lib/zandle" ] && cp -a "$build/lib/zandle/." "$work/program/"
cat > "$work/data/dbus-1/services/TheZandle.Connector.service" <<SERVICE
[D-BUS Service]
Name=TheZandle.Connector
Exec=$work/program/zandle
SERVICE

export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
export ZANDLE_PROGRAM_DIR="$work/program"
export ZANDLE_DEVHOST="$build/bin/devhost"
export ZANDLE_SESSION_DIR="$work"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# A display of our own: Xvfb picks a free number and writes it to us.
fifo="$work/display"
mkfifo "$fifo"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$fifo" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 20 display <"$fifo" || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"

if [ "$wm" = yes ]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start"; exit 1; }
fi

dbus-run-session -- "$@"
