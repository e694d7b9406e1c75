// The OAuth 2.0 routes of the loopback sample server, for trying out token
// requests with demo credentials that are no secret:
//   /token             a token endpoint (client_credentials; the client
//                      demo-client with the secret demo-secret, by HTTP
//                      Basic or in the body)
//   /protected/items   the /items array, for the bearer of the token that
//                      /token gives; 401 otherwise
#pragma once

#include <optional>

#include "support/LoopbackServer.h"

namespace RESTClient::sample {

// The answer of a token route, or nullopt for any other path.
std::optional<test::ScriptedResponse> AnswerTokenRoute(const test::RecordedRequest& request);

}  // namespace RESTClient::sample
