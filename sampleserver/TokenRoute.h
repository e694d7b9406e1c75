// POST /oauth/token: the OAuth 2.0 token endpoint (RFC 6749) for the
// client_credentials (4.4) and password (4.3) grants. Success is 200 with
// access_token, token_type "Bearer", expires_in and scope; a failure is an
// error answer of section 5.2, status 400, or 401 with a Basic challenge
// for invalid_client when the request carried an Authorization header.
// Every answer says Cache-Control: no-store and Pragma: no-cache.
#pragma once

#include "HttpMessage.h"
#include "Settings.h"
#include "TokenStore.h"

namespace RESTClient::sampleserver {

inline constexpr std::string_view kTokenPath = "/oauth/token";

// `issued` is set when the answer hands out a token.
Response AnswerTokenRequest(const Request& request, const Settings& settings, TokenStore& tokens,
                            bool& issued);

}  // namespace RESTClient::sampleserver
