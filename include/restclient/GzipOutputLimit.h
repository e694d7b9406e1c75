// The largest body a client decodes from a gzip-coded response, set through
// the transport option operation SetTransportOptionA with a value of its own
// range, which the client keeps and never hands to the transport:
//
//   client->SetTransportOptionA(GzipOutputLimitOption(512));  // 512 MiB
//
// 1 to 4095 MiB; the default is 256 MiB (or the RESTCLIENT_GZIP_OUTPUT_LIMIT
// environment variable, in bytes, read when the client first decodes gzip).
// A body over the limit fails with kStatusGzipOutputTooLarge (-16). Whatever
// the limit, a body that decodes to more than 64 MiB and more than 100 times
// its gzip size fails with kStatusGzipExpansionTooLarge (-17).
#pragma once

#include <cstdint>

namespace RESTClient {

// SetTransportOptionA(kGzipOutputLimitOption + n) sets n MiB.
inline constexpr int32_t kGzipOutputLimitOption = 1000000;
inline constexpr int32_t kGzipOutputLimitLeastMebibytes = 1;
inline constexpr int32_t kGzipOutputLimitMostMebibytes = 4095;

// The SetTransportOptionA value for a limit of `mebibytes` (1 to 4095).
constexpr int32_t GzipOutputLimitOption(int32_t mebibytes) {
  return kGzipOutputLimitOption + mebibytes;
}

}  // namespace RESTClient
