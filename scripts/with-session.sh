#!/usr/bin/env bash
# Runs a command on a private X server and session bus, with the add-in in a
# program folder of its own, so that a test touches nothing of the user's:
#   with-session.sh [--wm] [--readonly-program] [--build-tree-program]
#                   [--bus-without-display] BUILD_DIR COMMAND [ARGS...]
#   with-session.sh [--wm] --installed COMMAND [ARGS...]
# --wm starts openbox first. --readonly-program makes the add-in's program
# folder truly read-only for the command and everything it starts (for root,
# a read-only bind mount in a mount namespace of its own). The add-in's copy
# stands for an installed one unless --build-tree-program keeps the mark of
# a build tree in it. --bus-without-display starts the session bus without
# DISPLAY, as a bus started before the X server is; the command has it.
# --installed runs the programs installed under /usr (the package) as a user
# with a fresh home does: HOME is ZANDLE_SESSION_HOME (made, and left for the
# caller to look into) or a folder of the session's, and the bus finds the
# add-in in the system's folders. The display number comes from Xvfb itself, so
# tests run side by side never share a server; every wait is bounded.
set -euo pipefail

wm=none
readonly_program=
build_tree_program=
bus_without_display=
installed=
while :; do
  case "${1:-}" in
    --wm) wm=openbox; shift ;;
    --readonly-program) readonly_program=1; shift ;;
    --build-tree-program) build_tree_program=1; shift ;;
    --bus-without-display) bus_without_display=1; shift ;;
    --installed) installed=1; shift ;;
    *) break ;;
  esac
done
build=
[ -n "$installed" ] || { build=$(cd "$1" && pwd); shift; }

for tool in Xvfb xprop dbus-run-session ${wm/none/}; do
  command -v "$tool" >/dev/null || { echo "with-session.sh: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandle-session.XXXXXX")
xvfb_pid=
wm_pid=
status=1
cleanup() {
  # A failing run shows what the add-in, the X server and the window manager
  # said after the command's own output: nothing else keeps it.
  if [ "$status" -ne 0 ]; then
    for log in "$work/addin.log" "$work/xvfb.log" "$work/openbox.log"; do
      [ -s "$log" ] || continue
      printf '\n----- %s -----\n' "${log##*/}" >&2
      cat "$log" >&2
    done
  fi
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -n "$installed" ]; then
  home=${ZANDLE_SESSION_HOME:-$work/home}
  mkdir -p "$home" "$work/runtime"
  chmod 700 "$work/runtime"
  export HOME="$home"
  export XDG_CONFIG_HOME="$home/.config"
  export XDG_DATA_HOME="$home/.local/share"
  export XDG_DATA_DIRS=/usr/local/share:/usr/share
  export XDG_RUNTIME_DIR="$work/runtime"
  export ZANDLE_PROGRAM_DIR=/usr/lib/zandle
  export ZANDLE_DEVHOST=/usr/bin/devhost
else
  # The add-in keeps its settings beside itself: give it a folder of its own.
  mkdir -p "$work/program" "$work/config" "$work/data/dbus-1/services" "$work/runtime"
  chmod 700 "$work/runtime"
  [ -d "$build/lib/zandle" ] && cp -a "$build/lib/zandle/." "$work/program/"
  [ -n "$build_tree_program" ] || rm -f "$work/program/build-tree.txt"
  # A bus may send the output of the programs it starts to the system journal:
  # the add-in's goes to addin.log instead. It is exec'd, so that the bus sees
  # its exit status.
  printf '#!/bin/sh\nexec "$@" >>"%s" 2>&1\n' "$work/addin.log" >"$work/logged.sh"
  chmod +x "$work/logged.sh"
  cat > "$work/data/dbus-1/services/TheZandle.Connector.service" <<SERVICE
[D-BUS Service]
Name=TheZandle.Connector
Exec=$work/logged.sh $work/program/zandle
SERVICE

  export XDG_CONFIG_HOME="$work/config"
  export XDG_DATA_HOME="$work/data"
  export XDG_RUNTIME_DIR="$work/runtime"
  export ZANDLE_PROGRAM_DIR="$work/program"
  export ZANDLE_DEVHOST="$build/bin/devhost"
fi
export ZANDLE_SESSION_DIR="$work"
export QT_QPA_PLATFORM=xcb
export ZANDLE_TEST_WM=$wm
unset WAYLAND_DISPLAY XAUTHORITY

# A display of our own: Xvfb picks a free number and writes it to us.
fifo="$work/display"
mkfifo "$fifo"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$fifo" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 30 display <"$fifo" || { echo "Xvfb did not start." >&2; exit 1; }
export DISPLAY=":$display"

if [ "$wm" = openbox ]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # Up once it publishes its check window; 30 s at most.
  up=
  for _ in $(seq 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then up=1; break; fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$up" ] || { echo "openbox did not come up." >&2; exit 1; }
fi

# The bus takes its environment from dbus-run-session; the command gets the
# display back.
bus=(dbus-run-session --)
[ -n "$bus_without_display" ] && bus=(env -u DISPLAY dbus-run-session -- env "DISPLAY=$DISPLAY")

if [ -z "$readonly_program" ]; then
  "${bus[@]}" "$@" && status=0 || status=$?
elif [ "$(id -u)" -ne 0 ]; then
  chmod -R a-w "$work/program"
  "${bus[@]}" "$@" && status=0 || status=$?
else
  # Root writes through mode bits: the folder is mounted read-only instead,
  # seen so by the bus and the add-in it starts as well.
  command -v unshare >/dev/null || { echo "with-session.sh: unshare is not installed" >&2; exit 2; }
  unshare --mount --propagation private -- sh -c \
    'mount --bind -o ro "$0" "$0" && exec dbus-run-session -- "$@"' "$work/program" "$@" \
    && status=0 || status=$?
fi
exit "$status"
