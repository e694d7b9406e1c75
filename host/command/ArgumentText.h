// Helpers for reading command-line arguments: usage errors that point to
// --help, and arguments turned from UTF-8 into the UTF-16 the module takes.
#pragma once

#include <string>
#include <string_view>

#include "CommandFailure.h"

namespace RESTClient::host {

// A usage error (exit code 2) whose message ends with a pointer to --help.
CommandFailure UsageWithHelp(const std::string& message);

// `text` in UTF-16; `shown` names the argument in the message when it is
// no UTF-8.
std::u16string Utf16OrUsageError(const std::string& shown, std::string_view text);
// The same for the whole argument `written` of option `what`.
std::u16string Utf16Argument(std::string_view what, const std::string& written);

// An option as it may be shown in a message: the text before an '=' only,
// so that "--name=value" never shows its value.
std::string OptionNameOnly(const std::string& argument);

}  // namespace RESTClient::host
