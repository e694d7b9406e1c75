#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over the sources of runtime/ and
# components/ (and, through them, the headers of include/, runtime/,
# components/ and common/), with the compile commands of a build:
#
#   tests/tools/check_tidy.sh build/default
#
# Prints each finding; exits non-zero when there is one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: check_tidy.sh BUILD_DIR}" && pwd)"
[[ -f "$build/compile_commands.json" ]] || {
  echo "check_tidy.sh: $build has no compile_commands.json" >&2
  exit 2
}
cd "$root"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The sources that this build compiles: the Windows backends (*Win32.cpp,
# WinHttp*.cpp, ...) are the Windows build's, checked there by its compiler
# with the same warnings as errors.
sources=$(mktemp)
trap 'rm -f "$log" "$sources"' EXIT
git ls-files 'runtime/*.cpp' 'components/*.cpp' | while read -r file; do
  grep -qF "\"file\": \"$root/$file\"" "$build/compile_commands.json" && echo "$file"
done >"$sources"
xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet <"$sources" >"$log" 2>/dev/null ||
  status=$?
if grep -q -E '(warning|error):' "$log"; then
  grep -E -A3 '(warning|error):' "$log"
  exit 1
fi
[[ $status -eq 0 ]] || { cat "$log"; exit "$status"; }
echo "clang-tidy: no finding in $(wc -l <"$sources") files"
