#!/usr/bin/env bash
# Fails when two tracked C++ sources (.cpp, .h, tests included) share a file
# name: a name says what a file is wherever it lies, and an include by bare
# name never depends on the order of the include path. The names below still
# collide in components/ and runtime/ and are to be renamed there; one that
# no longer collides must leave the list.
set -euo pipefail
cd "$(dirname "$0")/../.."
pending=(RequestHeaders.cpp RequestHeaders.h ResponseBody.cpp ResponseBody.h)

mapfile -t files < <(git ls-files '*.cpp' '*.h')
[[ ${#files[@]} -gt 0 ]] || { echo "no tracked sources found"; exit 1; }
status=0
while read -r name; do
  [[ -n "$name" ]] || continue
  if [[ " ${pending[*]} " == *" $name "* ]]; then
    continue
  fi
  echo "sources named $name:"
  printf '%s\n' "${files[@]}" | awk -v name="$name" -F/ '$NF == name { print "  " $0 }'
  status=1
done < <(printf '%s\n' "${files[@]}" | awk -F/ '{ print $NF }' | sort | uniq -d)
for name in "${pending[@]}"; do
  if [[ $(printf '%s\n' "${files[@]}" | awk -F/ -v name="$name" '$NF == name' | wc -l) -lt 2 ]]; then
    echo "$name no longer collides: take it off the list of $0"
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "${#files[@]} sources, no new shared name (${#pending[@]} pending)"
exit $status
