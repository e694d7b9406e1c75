#!/usr/bin/env bash
# Fails when a C++ source of the project drifts from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Tracked and new sources that exist in the work tree (build trees excluded).
mapfile -t files < <(
  { git ls-files --cached --others --exclude-standard '*.h' '*.cpp' 2>/dev/null ||
    find . -path ./build -prune -o \( -name '*.h' -o -name '*.cpp' \) -print; } |
    while read -r file; do [[ -f "$file" ]] && echo "$file"; done)
[[ ${#files[@]} -gt 0 ]] || { echo "no sources found"; exit 1; }
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted"
