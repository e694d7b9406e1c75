// The routes of the loopback sample server:
//   /             the list of routes
//   /hello        UTF-8 text
//   /items        a JSON array, UTF-8
//   /latin1       ISO-8859-1 text, the charset named in Content-Type
//   /echo         the request's method, target, headers and body as text
//   /status/NNN   that status (200 to 599) with a short body
//   /token, /protected/items   a token endpoint and a protected resource
//                 (SampleTokenRoutes.h)
#pragma once

#include "support/LoopbackServer.h"

namespace RESTClient::sample {

test::ScriptedResponse AnswerSampleRequest(const test::RecordedRequest& request);

}  // namespace RESTClient::sample
