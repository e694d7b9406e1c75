// The seam between the component and the library that speaks HTTP.
// CurlTokenEndpoint.cpp implements it with libcurl (Linux);
// ExchangeTokenEndpoint.cpp on the transport's HTTP exchange, WinHTTP there
// (Windows).
//
// What every backend must do:
// - send one POST to `url` with exactly the given header lines, in order,
//   plus only what HTTP needs (Host, Content-Length);
// - share nothing with an earlier call: no connection, cookie or
//   credential of one call reaches another;
// - verify the TLS peer and host name always, with at least the TLS
//   version of `secureProtocol`;
// - never follow a redirect: a 3xx answer is handed back as it is;
// - end the exchange after `timeoutSeconds`, and connecting alone after
//   `connectTimeoutSeconds`;
// - hand back the final status and the body, never more than
//   kOAuthAnswerLimit bytes (a larger body is kOAuthAnswerTooLarge);
// - answer 1 or one of the transport values of OAuthFailure.h (-420 ...),
//   or kOAuthOutOfMemory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TokenRequestFields.h"
#include "restclient/OAuthFailure.h"

namespace RESTClient::oauth {

struct EndpointRequest {
  std::string url;                 // checked by CheckTokenLocation
  std::vector<NamedText> headers;  // checked by BuildRequestHeaders
  std::string body;                // application/x-www-form-urlencoded
  int32_t secureProtocol = kSecureProtocolDefault;
  int32_t timeoutSeconds = 0;  // > 0
  // kOAuthConnectTimeoutSeconds unless RESTCLIENT_CONNECT_TIMEOUT says
  // otherwise when the request is sent (1 or more).
  int32_t connectTimeoutSeconds = kOAuthConnectTimeoutSeconds;
};

struct EndpointAnswer {
  int32_t status = 0;
  std::string body;
};

int32_t PostToTokenEndpoint(const EndpointRequest& request, EndpointAnswer& answer) noexcept;

}  // namespace RESTClient::oauth
