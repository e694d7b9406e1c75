#!/usr/bin/env bash
# `cmake --install` of a build, moved to another folder: the programs and
# the libraries that it holds (no tests, benchmarks, fuzz programs or
# static libraries), on Linux run-time paths relative to the tree alone,
# and the moved tree at work: `restclient --version`, then its own sample
# server, started without --settings, answering a request that goes through
# the module and all four components (a token, gzip, a table). With
# --windows, the Windows build's tree (every EXE and DLL in bin/), its
# programs run by EMULATOR (scripts/wine-run).
# Usage: check_installed_tree.sh BUILD_DIR VERSION [--windows EMULATOR]
# CMAKE names the cmake that installs (default: cmake on PATH).
set -euo pipefail
build=$1
version=$2
emulator=()
[[ "${3:-}" == --windows ]] && emulator=("$4")

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"${CMAKE:-cmake}" --install "$build" --prefix "$work/prefix" >"$work/install.log" || {
  cat "$work/install.log"
  exit 1
}
# Nothing is left where it was installed: the tree must work from anywhere.
mv "$work/prefix" "$work/moved"
tree=$(realpath "$work/moved")

listing() { (cd "$tree/$1" && find . -mindepth 1 | sed 's#^\./##' | LC_ALL=C sort | tr '\n' ' '); }
expect_listing() {
  local actual
  actual=$(listing "$1")
  [[ "$actual" == "$2" ]] || fail "$1/ holds [$actual], not [$2]"
}
if [[ ${#emulator[@]} -gt 0 ]]; then
  exe=.exe
  expect_listing bin "restclient-sample-server.exe restclient.exe restclientdll.dll sample-server.conf tqcompression190.dll tqgridlet190.dll tqhttpclient190.dll tqoauth190.dll tqshr190.dll "
  [[ ! -e "$tree/lib" ]] || fail "a lib/ folder: [$(listing lib)] (its DLLs belong beside the EXEs)"
  settings_seen='moved\bin\sample-server.conf'
else
  exe=""
  expect_listing bin "restclient restclient-sample-server "
  expect_listing lib "librcplatform.so librestclientdll.so libtqcompression190.so libtqgridlet190.so libtqhttpclient190.so libtqoauth190.so libtqshr190.so "
  expect_listing share/restclient "sample-server.conf "
  settings_seen="$tree/share/restclient/sample-server.conf"
fi
settings=$(find "$tree" -name sample-server.conf)
[[ -f "$tree/include/restclient/IRestClient.h" && -f "$tree/include/restclient/RestClientModule.h" ]] ||
  fail "the SDK's headers are not under include/restclient/"
[[ -f "$tree/share/doc/restclient/sdk-guide.md" ]] || fail "no share/doc/restclient/sdk-guide.md"
static=$(find "$tree" -name '*.a')
[[ -z "$static" ]] || fail "static or import libraries installed: $static"

# Each ELF binary finds the project's libraries through its own place only.
runpath_of() { readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p'; }
check_binary() {
  local file=$1 expected=$2 dynamic
  dynamic=$(readelf -d "$file")
  [[ "$(runpath_of "$file")" == "$expected" ]] ||
    fail "$file: RUNPATH [$(runpath_of "$file")], not [$expected]"
  if grep -q '(RPATH)' <<<"$dynamic"; then fail "$file has an RPATH besides its RUNPATH"; fi
  if grep -qF "$build" <<<"$dynamic"; then fail "$file names the build tree: $dynamic"; fi
  local resolved
  resolved=$(env -u LD_LIBRARY_PATH ldd "$file")
  if grep -q 'not found' <<<"$resolved"; then fail "$file: $(grep 'not found' <<<"$resolved")"; fi
  # Every library of the project that it needs, from the moved tree.
  local name arrow path rest
  while read -r name arrow path rest; do
    [[ "$(realpath -m "$path")" == "$tree/lib/$name" ]] ||
      fail "$file takes $name from elsewhere: $path"
  done < <(grep -E '^\s*lib(tqshr190|rcplatform)\.so ' <<<"$resolved" || true)
}
if [[ ${#emulator[@]} -eq 0 ]]; then
  for program in "$tree"/bin/*; do check_binary "$program" '$ORIGIN/../lib'; done
  for library in "$tree"/lib/*.so; do check_binary "$library" '$ORIGIN'; done
fi

# The moved tree at work, from another current folder, with nothing of the
# environment that would point elsewhere.
cd "$work"
run() { env -u LD_LIBRARY_PATH -u RESTCLIENT_CLIENT_SECRET -u RESTCLIENT_BEARER_TOKEN \
  -u RESTCLIENT_PASSWORD http_proxy= https_proxy= all_proxy= HTTP_PROXY= HTTPS_PROXY= ALL_PROXY= \
  ${emulator[@]+"${emulator[@]}"} "$@"; }
shown=$(run "$tree/bin/restclient$exe" --version 2>&1) || fail "restclient --version failed: $shown"
[[ "$shown" == "restclient $version" ]] || fail "restclient --version says [$shown]"

run "$tree/bin/restclient-sample-server$exe" --port 0 --lifetime 60 >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 1 400); do
  [[ -s "$work/server.out" ]] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
base=$(sed -n 's#^listening on \(http://127\.0\.0\.1:[0-9]*\)$#\1#p' "$work/server.out" | head -n 1)
if [[ -z "$base" ]]; then
  fail "the installed sample server did not start: $(cat "$work/server.log")"
  exit 1
fi
grep -qF "$settings_seen (clients: 4" "$work/server.log" ||
  fail "the sample server did not take the installed settings: $(cat "$work/server.log")"

umask 077
awk '$0 == "[client demo-client]" { inside = 1; next } /^\[/ { inside = 0 }
  inside && $1 == "secret" { sub(/^[^=]*=[ \t]*/, ""); print; exit }' \
  "$settings" >"$work/secret"
status=0
run "$tree/bin/restclient$exe" --table -H 'Accept-Encoding: gzip' --token-url "$base/oauth/token" \
  --client-id demo-client --client-secret-file secret "$base/protected/items" \
  >"$work/table.out" 2>"$work/table.err" || status=$?
[[ $status -eq 0 ]] || fail "the request through the installed module ended with $status: $(cat "$work/table.err")"
grep -q '抹茶セット' "$work/table.out" && grep -q '^(4 rows)$' "$work/table.out" ||
  fail "the table is not the items: $(cat "$work/table.out")"
grep -q '"token_exchanges":1' <(run "$tree/bin/restclient$exe" "$base/stats") ||
  fail "the request took no token from the sample server"

[[ $failures -eq 0 ]] || exit 1
echo "the installed tree works where it was moved to: $tree"
