#!/usr/bin/env bash
# Checks that a shared library exports exactly the given unmangled names of
# its own (everything else of ours stays hidden).
# Usage: check_exports.sh LIBRARY NAME...
set -euo pipefail
library=$1
shift
expected=$(printf '%s\n' "$@" | sort)
# Defined dynamic symbols that are functions or data of the library itself.
actual=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TDBR]$/ {print $3}' |
  grep -vE '^(_init|_fini|_edata|_end|__bss_start)$' | sort)
if [[ "$actual" != "$expected" ]]; then
  echo "exports of $library:"
  echo "$actual"
  echo "expected:"
  echo "$expected"
  exit 1
fi
echo "exports of $(basename "$library"): $(echo $actual)"
