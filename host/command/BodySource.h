// The request body of -d: the argument's text, or a file's or standard
// input's content read as UTF-8; of --data-binary: the bytes as they are.
#pragma once

#include <string>

#include "CommandLine.h"

namespace RESTClient::host {

// Throws CommandFailure (exit code 2) when the file cannot be read, is not
// UTF-8, or holds a NUL character: the module takes the body as
// NUL-terminated text, so it would be cut off there.
std::u16string LoadBody(const BodyArgument& body);

// The bytes of --data-binary. Throws CommandFailure (exit code 2) when the
// file cannot be read or holds 4 GiB or more.
std::string LoadBodyBytes(const BodyArgument& body);

// The whole content of the file at `path`; `source` names it in messages.
// Throws CommandFailure (exit code 2) when it cannot be read.
std::string ReadFile(const std::string& path, const std::string& source);

}  // namespace RESTClient::host
