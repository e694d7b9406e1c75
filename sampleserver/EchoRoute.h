// /echo, any method: the request as the server received it, in JSON, for
// clients to see what they sent. The values of credential headers are
// masked, so that a secret never comes back in the output.
//
//   {"method": ..., "path": ..., "query": "raw query, without '?'",
//    "headers": [{"name": ..., "value": ...}, ...],
//    "body_length": bytes, "body_hex": "lowercase hex",
//    "body_text": the body when it is valid UTF-8, else null}
#pragma once

#include "HttpMessage.h"

namespace RESTClient::sampleserver {

Response AnswerEcho(const Request& request);

}  // namespace RESTClient::sampleserver
