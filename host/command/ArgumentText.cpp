/*
 * Converts command-line arguments to UTF-16 and words the usage errors for those that are not
 * valid UTF-8.
 */
#include "ArgumentText.h"

#include <optional>

#include "Quoted.h"
#include "Utf8.h"

namespace RESTClient::host {

CommandFailure UsageWithHelp(const std::string& message) {
  return UsageError(message + " (see restclient --help)");
}

std::u16string Utf16OrUsageError(const std::string& shown, std::string_view text) {
  std::optional<std::u16string> converted = Utf16FromUtf8(text);
  if (!converted) throw UsageWithHelp(shown + " is not valid UTF-8; arguments are read as UTF-8");
  return std::move(*converted);
}

std::u16string Utf16Argument(std::string_view what, const std::string& written) {
  // The argument is quoted for the message alone; the conversion gets it as written.
  return Utf16OrUsageError(std::string(what) + " " + Quoted(written), written);
}

std::string OptionNameOnly(const std::string& argument) {
  // Without an '=' find gives npos, and substr then returns the whole argument.
  return argument.substr(0, argument.find('='));
}

}  // namespace RESTClient::host
