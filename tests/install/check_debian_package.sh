#!/usr/bin/env bash
# `cpack -G DEB` of a Linux build: one package named restclient, of the
# project's version, depending on Debian's runtime packages of what its
# binaries link, holding the programs, the libraries, the headers and the
# sample server's settings under /usr and nothing of the tests; the
# programs unpacked from it run.
# Usage: check_debian_package.sh BUILD_DIR VERSION
# CPACK names the cpack that packages (default: cpack on PATH).
set -euo pipefail
build=$1
version=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

(cd "$work" && "${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
packages=("$work"/out/*.deb)
[[ ${#packages[@]} -eq 1 && -f "${packages[0]}" ]] || {
  echo "FAIL: not one package: ${packages[*]}"
  exit 1
}
deb=${packages[0]}
[[ "$(basename "$deb")" == "restclient_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "the package is named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == restclient ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ -n "$(field Section)" ]] || fail "no Section"
[[ "$(field Description)" == *restclient* ]] || fail "Description: $(field Description)"
depends=$(field Depends)
# Package names as Debian has them, a library's soname in the name.
for package in 'libc6' 'libstdc\+\+6' 'libcurl4(t64)?' 'libdeflate0' 'zlib1g' 'libcpp-httplib[0-9.]+'; do
  [[ ", $depends," =~ ,\ $package[\ ,] ]] || fail "Depends lacks $package: $depends"
done

# What it holds, by path, and nothing else under bin/ and lib/.
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
under() { grep "^\./usr/$1/." <<<"$contents" | LC_ALL=C sort | tr '\n' ' '; }
[[ "$(under bin)" == "./usr/bin/restclient ./usr/bin/restclient-sample-server " ]] ||
  fail "usr/bin/ holds $(under bin)"
[[ "$(under lib)" == "./usr/lib/librcplatform.so ./usr/lib/librestclientdll.so ./usr/lib/libtqcompression190.so ./usr/lib/libtqgridlet190.so ./usr/lib/libtqhttpclient190.so ./usr/lib/libtqoauth190.so ./usr/lib/libtqshr190.so " ]] ||
  fail "usr/lib/ holds $(under lib)"
for path in ./usr/share/restclient/sample-server.conf ./usr/include/restclient/IRestClient.h \
  ./usr/share/doc/restclient/sdk-guide.md; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
if grep -E '_tests?$|bench_|fuzz_|sdk_example$|\.a$' <<<"$contents"; then
  fail "the package holds tests, benchmarks or static libraries (above)"
fi

# Unpacked anywhere, its command runs on its own libraries.
dpkg-deb -x "$deb" "$work/unpacked"
shown=$(env -u LD_LIBRARY_PATH "$work/unpacked/usr/bin/restclient" --version 2>&1) ||
  fail "the packaged restclient --version failed: $shown"
[[ "$shown" == "restclient $version" ]] || fail "the packaged restclient --version says [$shown]"

[[ $failures -eq 0 ]] || exit 1
echo "$(basename "$deb"): Depends: $depends"
