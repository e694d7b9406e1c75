// The lowest TLS version a connection may use, as CURLOPT_SSLVERSION takes it.
#pragma once

#include <cstdint>

namespace RESTClient::curlsupport {

// `tlsFloor` is a kTlsMinimum* value (restclient/TlsMinimum.h), the numbers
// of the transport option and of a token request's secure protocol alike;
// kTlsMinimumDefault (and anything else) is TLS 1.2.
long CurlSslVersion(int32_t tlsFloor) noexcept;

}  // namespace RESTClient::curlsupport
