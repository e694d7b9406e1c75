// The body of the response that a request run prints or saves: with -o its
// bytes into the file (a gzip coding undone, any other left on them, as
// BodyCoding.h tells), with --text-as decoded in the encoding
// given, with --detect in the encoding that its first bytes reveal, and
// otherwise as the send decoded it by the response's charset.
#pragma once

#include <optional>
#include <string>

#include "RunContext.h"

namespace RESTClient::host {

// `sendText` is the send's own decoding (null when the send made none, as
// the authorized sends and --data-binary do; the body is then read by
// detection). Throws CommandFailure when the body cannot be read, decoded
// or saved.
void WriteResponseBody(const RunContext& run, const std::optional<std::string>* sendText);

}  // namespace RESTClient::host
