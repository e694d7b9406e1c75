/*
 * Words a failed token request. The token endpoint's last answer, read from the trace facts, is
 * tried first; without an answer, or with one that has no advice of its own, the general advice
 * for the status and context is used.
 */
#include "TokenFailure.h"

#include <optional>

#include "ComponentTrace.h"
#include "http/HttpStatus.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {

namespace {

std::optional<std::string> AnswerAdvice(int32_t status, const TokenEndpointAnswer& answer) {
  if (answer.status == http::kNotFound) {
    return "the token endpoint answered 404 Not Found: check that --token-url names the token "
           "endpoint itself";
  }
  // invalid_grant and invalid_scope have their own status and advice.
  const bool grantRefused = status == kStatusInvalidGrant || status == kStatusInvalidScope;
  // A 401 that came with invalid_grant or invalid_scope is left to the general advice, because the
  // client itself was not refused.
  if (answer.errorCode == "invalid_client" ||
      (answer.status == http::kUnauthorized && !grantRefused)) {
    // Gives "401 invalid_client", or just "401" when the answer named no error code.
    const std::string said =
        std::to_string(answer.status) + (answer.errorCode.empty() ? "" : " " + answer.errorCode);
    return "the token endpoint refused the client with " + said +
           ": check --client-id, the client secret and --client-auth";
  }
  return std::nullopt;
}

}  // namespace

std::string DescribeTokenFailure(int32_t status, FailureContext context,
                                 const std::vector<trace::Fact>& facts) {
  const std::optional<TokenEndpointAnswer> answer = LastTokenEndpointAnswer(facts);
  if (answer) {
    if (const std::optional<std::string> advice = AnswerAdvice(status, *answer)) {
      return DescribeStatus(status) + " (" + *advice + ")";
    }
  }
  return DescribeFailure(status, context);
}

}  // namespace RESTClient::host
