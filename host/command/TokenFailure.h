// The message of a run whose token request failed, with advice chosen by
// what the token endpoint answered where the OAuth component told it
// (ComponentTrace.h): a 404 points at --token-url, a refused client (401,
// or invalid_client) at the client's credentials. The module reports both
// as the same status (-5), so only the answer tells them apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StatusMessages.h"
#include "trace/TraceFacts.h"

namespace RESTClient::host {

// "CODE: meaning (advice)"; the advice of `context` when the answer says
// nothing of the two.
std::string DescribeTokenFailure(int32_t status, FailureContext context,
                                 const std::vector<trace::Fact>& facts);

}  // namespace RESTClient::host
