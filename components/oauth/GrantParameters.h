// The body parameters of a grant: "grant_type" first, then the grant's own
// parameters. The grants that the component knows name the positions of
// their values (ITokenRequest.h has the table); any grant sends a value
// under its value name when the request sets one.
#pragma once

#include <cstdint>
#include <vector>

#include "FormEncoding.h"
#include "TokenRequestFields.h"

namespace RESTClient::oauth {

// Appends to `parameters`: grant_type; for "password" username and
// password; then every set value in the order of its position. 1, or
// kOAuthMissingGrantType, kOAuthMissingValue (a text the grant needs),
// kOAuthInvalidParameter (a value without a name, an empty value name).
// May throw std::bad_alloc.
int32_t AppendGrantParameters(const TokenRequestFields& fields,
                              std::vector<FormParameter>& parameters);

}  // namespace RESTClient::oauth
