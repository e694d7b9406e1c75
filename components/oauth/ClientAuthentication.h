// How the client authenticates to the token endpoint (RFC 6749 2.3.1):
// HTTP Basic (the default) or "client_id" and "client_secret" in the body
// for a confidential client; "client_id" in the body for a public client
// (an id without a secret); nothing without an id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FormEncoding.h"
#include "TokenRequestFields.h"

namespace RESTClient::oauth {

// Appends the body parameters of the client's authentication, or sets
// `authorization` to the value of the Authorization header (left empty
// when none is sent). 1, or kOAuthMissingValue for a secret without an id.
// May throw std::bad_alloc.
int32_t ApplyClientAuthentication(const TokenRequestFields& fields,
                                  std::vector<FormParameter>& parameters,
                                  std::string& authorization);

}  // namespace RESTClient::oauth
