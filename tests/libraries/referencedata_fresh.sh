#!/usr/bin/env bash
# The committed reference files are what the generator writes today from the
# installed MinGW-w64 packages, byte for byte.
# Usage: referencedata_fresh.sh <data/reference folder>
set -euo pipefail
folder=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$folder/generate" --out "$scratch"
status=0
for name in 32bitapi.00_ 32bitconst.00_ 32bittypes.00_ generated.txt; do
  cmp "$folder/$name" "$scratch/$name" || { echo "$name differs from a fresh generation: run data/reference/generate" >&2; status=1; }
done
exit $status
