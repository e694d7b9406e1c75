// The lowest TLS version a connection may use, as CURLOPT_SSLVERSION takes it.
#pragma once

#include <cstdint>

namespace RESTClient::curlsupport {

// The numbers the components take for a TLS floor: 10, 11, 12 and 13 for
// TLS 1.0 to 1.3; 0 (and anything else) for the default, TLS 1.2.
inline constexpr int32_t kTlsFloor10 = 10;
inline constexpr int32_t kTlsFloor11 = 11;
inline constexpr int32_t kTlsFloor12 = 12;
inline constexpr int32_t kTlsFloor13 = 13;

long CurlSslVersion(int32_t tlsFloor) noexcept;

}  // namespace RESTClient::curlsupport
