#include "SecretMask.h"

#include "CredentialHeaders.h"
#include "restclient/CredentialNames.h"
#include "text/Blanks.h"
#include "trace/TraceFacts.h"

namespace RESTClient::host {

namespace {

constexpr std::string_view kMask = "\xE2\x80\xA6";  // "…"

using text::TrimBlanks;

}  // namespace

bool IsSecretName(std::string_view name) {
  // The transport's own definition: what it keeps from another origin on a
  // redirect is what -v masks.
  return transport::IsCredentialName(name);
}

std::string MaskedHeaderLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::string(line);
  const std::string_view name = line.substr(0, colon);
  if (!IsSecretName(TrimBlanks(name))) return std::string(line);
  std::string out(line.substr(0, colon + 1));
  if (IsCredentialHeader(TrimBlanks(name))) {
    // The scheme says what kind of credentials went; the rest is the secret.
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    const size_t blank = value.find(' ');
    if (blank != std::string_view::npos) out.append(" ").append(value.substr(0, blank));
  }
  return out.append(" ").append(kMask);
}

std::string MaskedUrl(std::string_view url) {
  // The components' definition, so that a URL they tell of reads the same.
  return trace::MaskedUrl(url);
}

}  // namespace RESTClient::host
