// GET /hello: a greeting in plain text with letters beyond ASCII, CJK text
// and a character beyond U+FFFF, for clients to show text that did not
// come in their own charset:
//   ?charset=NAME  the same text in that charset (TextCharset in Charsets.h)
//   ?declare=no    Content-Type without the charset, so that a client must
//                  be told the charset or detect it
#pragma once

#include "HttpMessage.h"

namespace RESTClient::sampleserver {

Response AnswerHello(const Request& request);

}  // namespace RESTClient::sampleserver
