#!/bin/sh
# Runs each libFuzzer target for a given time; fails when one of them crashes.
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# BUILD_DIR is a build configured with -DZANDLE_FUZZ=ON (clang). Each target
# starts from its seeds in corpus/<target>/ and keeps what it finds in
# BUILD_DIR/fuzz-corpus/<target>/; a crashing input is saved in
# BUILD_DIR/fuzz-artifacts/.
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
    exit 2
fi
build_dir=$1
seconds=$2
case $seconds in
    ''|*[!0-9]*) echo "$0: SECONDS must be a whole number" >&2; exit 2 ;;
esac

shift 2
here=$(cd "$(dirname "$0")" && pwd)
# Without names, every target whose source is in this folder.
if [ $# -eq 0 ]; then
    for source in "$here"/fuzz_*.cpp; do
        name=${source##*/}
        set -- "$@" "${name%.cpp}"
    done
fi
status=0
for target in "$@"; do
    binary=$build_dir/bin/$target
    if [ ! -x "$binary" ]; then
        echo "$0: $binary is missing; build $build_dir with -DZANDLE_FUZZ=ON first" >&2
        status=1
        continue
    fi
    found=$build_dir/fuzz-corpus/$target
    artifacts=$build_dir/fuzz-artifacts
    mkdir -p "$found" "$artifacts"
    echo "== $target for $seconds seconds"
    if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$found" "$here/corpus/$target"; then
        echo "== $target: no crash"
    else
        echo "== $target: FAILED, see $artifacts" >&2
        status=1
    fi
done
exit $status
