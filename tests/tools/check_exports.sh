#!/usr/bin/env bash
# Checks that a shared library exports exactly the given unmangled names of
# its own (everything else of ours stays hidden): the dynamic symbols of an
# ELF library, the export names of a PE DLL (OBJDUMP names the objdump that
# reads it; exports by ordinal only have no name and are not listed).
# Usage: check_exports.sh LIBRARY NAME...
set -euo pipefail
library=$1
shift
expected=$(printf '%s\n' "$@" | sort)
if [[ "$library" == *.dll ]]; then
  # The lines "[   0] Name" of the export name table.
  actual=$("${OBJDUMP:-objdump}" -p "$library" |
    awk '/\[Ordinal\/Name Pointer\] Table/ {table = 1; next}
         table && /^\t\[ *[0-9]+\] / {print $NF; next}
         table {table = 0}' | sort)
else
  # Defined dynamic symbols that are functions or data of the library itself.
  actual=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TDBR]$/ {print $3}' |
    grep -vE '^(_init|_fini|_edata|_end|__bss_start)$' | sort)
fi
if [[ "$actual" != "$expected" ]]; then
  echo "exports of $library:"
  echo "$actual"
  echo "expected:"
  echo "$expected"
  exit 1
fi
echo "exports of $(basename "$library"): $(echo $actual)"
