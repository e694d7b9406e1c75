// The kinds of CURLcode that the components tell apart. Each component maps
// a kind to a failure value of its own; what one component tells apart
// further (by what the transfer had reached) stays with it.
#pragma once

#include <curl/curl.h>

namespace RESTClient::curlsupport {

enum class CurlFailureKind {
  kNone,                 // CURLE_OK
  kDnsFailed,            // the host or the proxy did not resolve
  kConnectFailed,        // no connection
  kTlsFailed,            // handshake, certificate, engine or TLS required
  kTimedOut,             // CURLE_OPERATION_TIMEDOUT (also the low-speed limit)
  kFileSizeExceeded,     // CURLOPT_MAXFILESIZE* passed
  kTooManyRedirects,     // CURLE_TOO_MANY_REDIRECTS
  kMalformedUrl,         // CURLE_URL_MALFORMAT
  kUnsupportedProtocol,  // CURLE_UNSUPPORTED_PROTOCOL (also an HTTP/0.9 answer)
  kWeirdServerReply,     // CURLE_WEIRD_SERVER_REPLY
  kBadFunctionArgument,  // CURLE_BAD_FUNCTION_ARGUMENT
  kReceiveFailed,        // CURLE_RECV_ERROR
  kConnectionLost,       // sending failed, nothing or part of the answer came
  kOutOfMemory,          // CURLE_OUT_OF_MEMORY
  kOther,                // every other code
};

CurlFailureKind KindOf(CURLcode code) noexcept;

}  // namespace RESTClient::curlsupport
