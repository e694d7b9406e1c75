// A request's JSON body: its Content-Type checked, its charset undone, the
// text parsed.
#pragma once

#include <cstddef>
#include <optional>

#include "HttpMessage.h"
#include "Item.h"

namespace RESTClient::sampleserver {

// The deepest nesting of arrays and objects a body may have (the outermost
// is level 1); an item needs 3. Deeper bodies are refused before a
// document is built, since copying or writing a document recurses once
// per level.
inline constexpr size_t kMaxJsonBodyDepth = 64;

// The document, or nothing with `failure` set: 415 for a Content-Type that
// is not JSON or names a charset iconv does not know, 400 for bytes invalid
// in that charset, text that is not JSON, or nesting deeper than
// kMaxJsonBodyDepth. A body without Content-Type is
// read as JSON in UTF-8, so that a plain submission works.
std::optional<Json> ReadJsonBody(const Request& request, Response& failure);

}  // namespace RESTClient::sampleserver
