// The TransportFailure.h value of a failed libcurl transfer. libcurl gives
// one code to causes that the component tells apart (a response that breaks
// HTTP and a malformed URL, an over-long header line and a want of memory,
// a bad chunk and a broken connection, a stalled transfer and a time-out);
// what the transfer had reached and libcurl's error text decide.
#pragma once

#include <curl/curl.h>

#include <cstdint>

namespace RESTClient::transport {

struct CurlTransferState {
  const char* errorText = "";      // libcurl's error buffer (CURLOPT_ERRORBUFFER)
  bool requestSent = false;        // the request went out: the failure came with the answer
  bool finalHeadComplete = false;  // the final response head was read whole
};

// 1 for CURLE_OK.
int32_t TransportResultOf(CURLcode code, const CurlTransferState& state) noexcept;

}  // namespace RESTClient::transport
