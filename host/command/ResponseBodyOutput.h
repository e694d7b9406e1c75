// The body of the response that a request run prints or saves: with -o its
// bytes into the file (a gzip coding undone, any other left on them, as
// BodyCoding.h tells), with -o - those bytes on stdout, with --text-as
// decoded in the encoding given, with --detect in the encoding that its
// first bytes reveal, and otherwise as the send decoded it by the
// response's charset, unless the body is binary: then its bytes too.
#pragma once

#include <optional>
#include <string>

#include "RunContext.h"

namespace RESTClient::host {

// What becomes of the body.
struct BodyPlan {
  enum class Form { kSaved, kBytes, kText };
  Form form = Form::kText;
  // For kBytes without -o -: why the body is binary ("Content-Type
  // image/png", "a NUL character at byte 3", "still coded with br").
  std::string binary;
};

// Without --text-as and --detect, a body is binary when its Content-Type is
// not textual (TextualContent.h), when it holds a NUL character, or when a
// content coding is still on it; an empty body is text.
BodyPlan PlanResponseBody(const RunContext& run);

// `sendText` is the send's own decoding (null when the send made none, as
// the authorized sends and --data-binary do; the body is then read by
// detection). Throws CommandFailure when the body cannot be read, decoded
// or saved.
void WriteResponseBody(const RunContext& run, const BodyPlan& plan,
                       const std::optional<std::string>* sendText);

}  // namespace RESTClient::host
