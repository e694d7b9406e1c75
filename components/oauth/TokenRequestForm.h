// The whole HTTP request for a token request: the checked token location,
// the form body and the header lines, and the secrets it carries.
//
// Body parameters, in this order: grant_type and the grant's own
// parameters (GrantParameters.h), scope (when set and not empty), the
// client's parameters (ClientAuthentication.h), then the extra body
// parameters in the order added. No name may occur twice (RFC 6749 3.2).
#pragma once

#include <cstdint>

#include "SecretRedaction.h"
#include "TokenEndpoint.h"
#include "TokenRequestFields.h"

namespace RESTClient::oauth {

// 1, or a failure value of the request checks (kOAuthMissingTokenLocation
// to kOAuthInvalidHeader, kOAuthDnsFailed for a name under "invalid").
// May throw std::bad_alloc.
int32_t BuildEndpointRequest(const TokenRequestFields& fields, EndpointRequest& request,
                             SecretTexts& secrets);

}  // namespace RESTClient::oauth
