// Secrets read from a file or from the environment. Their texts never go
// into a message: a message names the option, file or variable only.
#pragma once

#include <optional>
#include <string>

namespace RESTClient::host {

// The first line of the file at `path`, without its line end (LF or CR LF),
// as UTF-16. `option` names the option in messages ("--password-file").
// Throws CommandFailure (exit code 2) when the file cannot be read, or its
// first line is empty, is not UTF-8 or holds a NUL.
std::u16string ReadSecretFile(const std::string& path, const std::string& option);

// The value of the environment variable `name` as UTF-16; nullopt when it
// is unset or empty. `value` is what the environment holds (null: unset).
// Throws CommandFailure (exit code 2) when it is not UTF-8 or holds a line
// end.
std::optional<std::u16string> SecretFromEnvironment(const char* name, const char* value);

}  // namespace RESTClient::host
