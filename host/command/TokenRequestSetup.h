// The token request of a run with --token-url, as the module's token
// operations take it.
#pragma once

#include <string>

#include "CommandLine.h"
#include "Credentials.h"
#include "TokenRequest.h"

namespace RESTClient::host {

// The token endpoint, grant, client and user of `token`, the secrets of
// `credentials`, and --timeout and --tls-min of `options` for the exchange
// with the token endpoint.
void DescribeTokenRequest(const RequestOptions& options, const TokenOptions& token,
                          const Credentials& credentials, TokenRequest& request);

// For -v: "token request: GRANT grant at URL, client id ID, ..." with the
// secrets only said to be there.
std::string DescribeTokenOptions(const TokenOptions& token);

}  // namespace RESTClient::host
