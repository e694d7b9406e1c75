// gzip for clients that ask for it: Accept-Encoding (RFC 9110 12.5.3) read
// with its q-values, and the coding applied to a response.
#pragma once

#include <string_view>

#include "HttpMessage.h"

namespace RESTClient::sampleserver {

// True when `acceptEncoding` takes gzip: "gzip" (or "x-gzip") with a
// q-value above 0, or, when it names neither, "*" above 0. A member with a
// malformed q-value counts as refusing.
bool AcceptsGzip(std::string_view acceptEncoding);

// A body-bearing response gets `Vary: Accept-Encoding`, and its body
// gzip-coded with `Content-Encoding: gzip` when the request takes gzip.
void ApplyContentCoding(const Request& request, Response& response);

}  // namespace RESTClient::sampleserver
