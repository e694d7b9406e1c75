// The transport options: what IRestClient's SetTransportOptionA and
// SetTransportOptionB take, which the module hands to the transport's
// SetOptionA and SetOptionB (all but the gzip output limit of
// GzipOutputLimit.h, which the client keeps), and the environment
// variables that set the transport's other time limits. A value the
// transport refuses answers kTransportInvalidArgument (TransportFailure.h)
// and changes nothing.
#pragma once

#include <cstdint>

#include "restclient/TlsMinimum.h"

namespace RESTClient {

// SetOptionA: the minimum TLS version a connection may use, a kTlsMinimum*
// value (TlsMinimum.h; kTlsMinimumDefault, TLS 1.2, until set).

// SetOptionB: seconds for a whole exchange; 0 (the default) means no limit,
// a negative value is refused. Connecting alone is always limited to
// kTransportConnectTimeoutSeconds (the environment variable
// kTransportConnectTimeoutVariable, read when a transport is made, sets
// another number of seconds, 1 to kTransportLongestConnectTimeoutSeconds;
// the OAuth component reads it too, on each token request, for connecting
// to the token endpoint).
inline constexpr int32_t kTransportConnectTimeoutSeconds = 30;
inline constexpr int32_t kTransportLongestConnectTimeoutSeconds = 24 * 60 * 60;
inline constexpr char kTransportConnectTimeoutVariable[] = "RESTCLIENT_CONNECT_TIMEOUT";

// Whatever SetOptionB says, a transfer that moves less than this many bytes
// per second for kTransportDefaultLowSpeedSeconds fails with
// kTransportStalled (a server that accepts and never answers, or stops
// half-way). The environment variable kTransportLowSpeedTimeVariable, read
// when a transport is made, sets another number of seconds; 0 turns the
// check off.
inline constexpr int32_t kTransportLowSpeedBytesPerSecond = 1;
inline constexpr int32_t kTransportDefaultLowSpeedSeconds = 60;
inline constexpr char kTransportLowSpeedTimeVariable[] = "RESTCLIENT_LOW_SPEED_TIME";

}  // namespace RESTClient
