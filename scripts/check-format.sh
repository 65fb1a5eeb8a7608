#!/usr/bin/env bash
# Fails when a C++ file of the tree is not laid out as the committed
# .clang-format says, and names the files to run clang-format -i on.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format.sh: clang-format is not installed" >&2; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z '*.cpp' '*.h'; }
else
  list() { find src devhost tests bench data \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi
if ! report=$(list | xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run -Werror 2>&1); then
  echo "Not formatted (run clang-format -i on them):" >&2
  grep -o '^[^:]*\.\(cpp\|h\):' <<<"$report" | sort -u | sed 's/:$//; s/^/  /' >&2
  exit 1
fi
