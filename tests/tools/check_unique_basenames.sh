#!/usr/bin/env bash
# Fails when two tracked C++ sources (.cpp, .h, tests included) share a file
# name: a name says what a file is wherever it lies, and an include by bare
# name never depends on the order of the include path.
set -euo pipefail
cd "$(dirname "$0")/../.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
[[ ${#files[@]} -gt 0 ]] || { echo "no tracked sources found"; exit 1; }
status=0
while read -r name; do
  [[ -n "$name" ]] || continue
  echo "sources named $name:"
  printf '%s\n' "${files[@]}" | awk -v name="$name" -F/ '$NF == name { print "  " $0 }'
  status=1
done < <(printf '%s\n' "${files[@]}" | awk -F/ '{ print $NF }' | sort | uniq -d)
[[ $status -eq 0 ]] && echo "${#files[@]} sources, no two share a name"
exit $status
