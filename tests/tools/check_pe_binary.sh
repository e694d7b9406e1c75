#!/usr/bin/env bash
# Checks a binary of the Windows build: a PE32 file for i386 whose imports
# are system DLLs and the project's shared runtime library only, and which
# imports the functions of each DLL named with --by-ordinal by ordinal only
# (no names in its import table). OBJDUMP names the objdump that reads it.
# Usage: check_pe_binary.sh FILE [--by-ordinal DLL]...
set -euo pipefail
file=$1
shift
by_ordinal=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --by-ordinal) by_ordinal+=("${2,,}"); shift 2 ;;
    *) echo "check_pe_binary.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

# What a DLL or EXE of the project may import: Windows itself, and
# tqshr190.dll (which the host supplies).
allowed='^(kernel32|msvcrt|user32|advapi32|winhttp|ws2_32|bcrypt|crypt32|shell32|ole32|psapi|ntdll|tqshr190)\.dll$'

objdump=${OBJDUMP:-objdump}
dump=$("$objdump" -p "$file")
failures=0
if ! grep -q "file format pei-i386" <<<"$dump"; then
  echo "$file is not a PE32 file for i386: $(grep -m1 'file format' <<<"$dump")"
  failures=1
fi

# "DLL: member" for every import (member "<none>" for one by ordinal).
imports=$(awk '/^\tDLL Name: / {dll = tolower($3); next}
               dll && /^\tvma:/ {next}
               dll && /^\t[0-9a-f]+\t/ {print dll ": " $3; next}
               dll && /^$/ {dll = ""}' <<<"$dump")
for dll in $(cut -d: -f1 <<<"$imports" | sort -u); do
  if ! [[ "$dll" =~ $allowed ]]; then
    echo "$file imports $dll, which is not a system DLL"
    failures=1
  fi
done
for dll in "${by_ordinal[@]}"; do
  if ! grep -q "^$dll: " <<<"$imports"; then
    echo "$file imports nothing of $dll"
    failures=1
  fi
  named=$(grep "^$dll: " <<<"$imports" | grep -v ": <none>$" || true)
  if [[ -n "$named" ]]; then
    echo "$file imports from $dll by name:"
    echo "$named"
    failures=1
  fi
done
[[ $failures -eq 0 ]] || exit 1
echo "$(basename "$file"): PE32 i386, imports $(cut -d: -f1 <<<"$imports" | sort -u | tr '\n' ' ')"
