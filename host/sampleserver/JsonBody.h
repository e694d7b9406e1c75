// A request's JSON body: its Content-Type checked, its charset undone, the
// text parsed.
#pragma once

#include <optional>

#include "HttpMessage.h"
#include "Item.h"

namespace RESTClient::sampleserver {

// The document, or nothing with `failure` set: 415 for a Content-Type that
// is not JSON or names a charset iconv does not know, 400 for bytes invalid
// in that charset or text that is not JSON. A body without Content-Type is
// read as JSON in UTF-8, so that a plain submission works.
std::optional<Json> ReadJsonBody(const Request& request, Response& failure);

}  // namespace RESTClient::sampleserver
