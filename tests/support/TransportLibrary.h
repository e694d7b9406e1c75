// Which HTTP library the transport of this build speaks through: libcurl on
// Linux, WinHTTP on Windows (Wine's, where the suites run). Where WinHTTP
// cannot behave as libcurl and the component do, a test states what each
// does, with kOnWinHttp.
#pragma once

namespace RESTClient::test {

#if defined(_WIN32)
inline constexpr bool kOnWinHttp = true;
#else
inline constexpr bool kOnWinHttp = false;
#endif

}  // namespace RESTClient::test
