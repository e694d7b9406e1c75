/*
 * Recognizes the headers that carry credentials and renders header arguments for messages without
 * showing such values. ShownHeader cuts the name out of the argument as written and asks
 * IsCredentialHeader whether the rest may appear.
 */
#include "CredentialHeaders.h"

#include "CommandLine.h"
#include "Quoted.h"

namespace RESTClient::host {

namespace {

// Folds only `text`; a capital letter in `lowerCase` would never match.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != lowerCase[i]) return false;
  }
  return true;
}

}  // namespace

bool IsCredentialHeader(std::string_view name) {
  return IsAuthorizationHeader(name) || EqualsIgnoringAsciiCase(name, "proxy-authorization");
}

bool IsAuthorizationHeader(std::string_view name) {
  return EqualsIgnoringAsciiCase(name, "authorization");
}

std::string ShownHeader(const std::string& written) {
  const size_t colon = written.find(':');
  if (colon != std::string::npos &&
      IsCredentialHeader(std::string_view(written).substr(0, colon))) {
    // Keeps the name and its colon: "Authorization: Bearer abc" is shown as "Authorization: ...".
    return Quoted(written.substr(0, colon + 1) + " ...");
  }
  return Quoted(written);
}

std::string ShownHeaderOption(const HeaderArgument& header) {
  return (header.replace ? "--replace-header " : "-H ") + ShownHeader(header.written);
}

}  // namespace RESTClient::host
