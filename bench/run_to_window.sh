#!/usr/bin/env bash
# Times ./run of a built tree from its start until the host's main window is
# on the screen, several times, and prints each time with the least and the
# median. It needs a display and a session bus of its own:
#   scripts/with-session.sh build/run bench/run_to_window.sh [TREE] [RUNS]
# TREE is the source tree whose ./run is timed (this one by default); its
# build/run must have been built once by ./run.
set -euo pipefail
tree=$(cd "${1:-$(dirname "$0")/..}" && pwd)
runs=${2:-7}
command -v xdotool >/dev/null || { echo "run_to_window.sh: xdotool is not installed" >&2; exit 2; }
[ -x "$tree/build/run/bin/devhost" ] || { echo "run_to_window.sh: run $tree/run once first" >&2; exit 2; }

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$tree/run" >/dev/null 2>&1 &
  host=$!
  shown=
  # 30 s at most.
  while [ $(( $(date +%s%N) - start )) -lt 30000000000 ]; do
    if xdotool search --onlyvisible --name 'devhost \[design\]' >/dev/null 2>&1; then
      shown=$(( ($(date +%s%N) - start) / 1000000 ))
      break
    fi
    kill -0 "$host" 2>/dev/null || break
  done
  kill "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
  [ -n "$shown" ] || { echo "run_to_window.sh: the host window did not show" >&2; exit 1; }
  times+=("$shown")
  echo "./run to the host window: $shown ms"
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "min ${sorted[0]} ms, median ${sorted[$(( ${#sorted[@]} / 2 ))]} ms over $runs runs"
