// The minimum TLS version of a connection. One set of numbers for every
// place that takes one: the transport option (IRestClient's
// SetTransportOptionA, which the module hands to the transport's
// SetOptionA; TransportOptions.h) and a token request's secure protocol
// (ITokenRequest's SetSecureProtocol, whose kSecureProtocol* names are
// these values). Never renumber a value.
#pragma once

#include <cstdint>

namespace RESTClient {

inline constexpr int32_t kTlsMinimumDefault = 0;  // TLS 1.2
inline constexpr int32_t kTlsMinimum10 = 10;      // TLS 1.0
inline constexpr int32_t kTlsMinimum11 = 11;      // TLS 1.1
inline constexpr int32_t kTlsMinimum12 = 12;      // TLS 1.2
inline constexpr int32_t kTlsMinimum13 = 13;      // TLS 1.3

// Whether `value` is one of the above; any other is refused.
constexpr bool IsTlsMinimum(int32_t value) noexcept {
  return value == kTlsMinimumDefault || (value >= kTlsMinimum10 && value <= kTlsMinimum13);
}

}  // namespace RESTClient
