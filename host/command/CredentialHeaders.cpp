/*
 * Recognises credential headers by name, ignoring ASCII case, and builds the text that messages
 * show for a header argument.
 */
#include "CredentialHeaders.h"

#include "CommandLine.h"
#include "Quoted.h"
#include "text/AsciiCase.h"

namespace RESTClient::host {

using text::EqualsIgnoringAsciiCase;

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
    // The name and colon stay and the value is dropped: "Authorization: Basic abc" is shown as
    // 'Authorization: ...'. Other headers are quoted in full.
    return Quoted(written.substr(0, colon + 1) + " ...");
  }
  return Quoted(written);
}

std::string ShownHeaderOption(const HeaderArgument& header) {
  return (header.replace ? "--replace-header " : "-H ") + ShownHeader(header.written);
}

}  // namespace RESTClient::host
