// Which HTTP library the transport of this build speaks through: libcurl on
// Linux, WinHTTP on Windows (Wine's, where the suites run). Where WinHTTP
// cannot behave as libcurl and the component do, a test states what each
// does, with kOnWinHttp.
#pragma once

#include <cstdint>

namespace RESTClient::test {

#if defined(_WIN32)
inline constexpr bool kOnWinHttp = true;
#else
inline constexpr bool kOnWinHttp = false;
#endif

// A table row's value where the transport is WinHTTP, when that differs:
// WinHTTP reads heads and chunks itself, and Wine's takes some answers apart
// otherwise than libcurl and the component do. kAsWithLibcurl: no
// difference.
inline constexpr int32_t kAsWithLibcurl = 0;

// What a row expects of this build.
constexpr int32_t ExpectedHere(int32_t expected, int32_t onWinHttp) {
  return kOnWinHttp && onWinHttp != kAsWithLibcurl ? onWinHttp : expected;
}

}  // namespace RESTClient::test
