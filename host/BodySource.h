// The request body of -d: the argument's text, or a file's or standard
// input's content read as UTF-8.
#pragma once

#include <string>

#include "CommandLine.h"

namespace RESTClient::host {

// Throws CommandFailure (exit code 2) when the file cannot be read, is not
// UTF-8, or holds a NUL character: the module takes the body as
// NUL-terminated text, so it would be cut off there.
std::u16string LoadBody(const BodyArgument& body);

}  // namespace RESTClient::host
