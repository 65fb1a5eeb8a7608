#!/usr/bin/env bash
# The shipped reference files expand to the same bytes with the toolbox's
# reader (referencedata_expand) and with Debian's msexpand.
# Usage: referencedata_msexpand.sh <referencedata_expand> <folder of the files>
set -euo pipefail
expand=$1 folder=$2
command -v msexpand >/dev/null || { echo "msexpand is not installed (package mscompress)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for name in 32bitapi.00_ 32bitconst.00_ 32bittypes.00_; do
  "$expand" "$folder/$name" "$scratch/reader"
  msexpand <"$folder/$name" >"$scratch/msexpand"
  [ -s "$scratch/msexpand" ] || { echo "msexpand gave nothing for $name" >&2; exit 1; }
  cmp "$scratch/reader" "$scratch/msexpand" || { echo "$name expands differently" >&2; exit 1; }
  echo "$name: $(stat -c %s "$scratch/msexpand") bytes, the same from both"
done
