#include "SecretMask.h"

#include "CredentialHeaders.h"
#include "restclient/CredentialNames.h"
#include "text/Blanks.h"

namespace RESTClient::host {

namespace {

constexpr std::string_view kMask = "\xE2\x80\xA6";  // "…"

using text::TrimBlanks;

// "a=1&password=x" with the values of secret names masked.
std::string MaskedQuery(std::string_view query) {
  std::string out;
  while (true) {
    const size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && IsSecretName(pair.substr(0, equals))) {
      out.append(pair.substr(0, equals + 1)).append(kMask);
    } else {
      out.append(pair);
    }
    if (end == std::string_view::npos) return out;
    out += '&';
    query.remove_prefix(end + 1);
  }
}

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
  std::string out;
  const size_t scheme = url.find("://");
  size_t authorityStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  const std::string_view authority = url.substr(
      authorityStart, authorityEnd == std::string_view::npos ? std::string_view::npos
                                                             : authorityEnd - authorityStart);
  const size_t at = authority.rfind('@');
  out.append(url.substr(0, authorityStart));
  if (at != std::string_view::npos) {
    const std::string_view userInfo = authority.substr(0, at);
    const size_t colon = userInfo.find(':');
    out.append(userInfo.substr(0, colon));
    if (colon != std::string_view::npos) out.append(":").append(kMask);
    out.append(authority.substr(at));
  } else {
    out.append(authority);
  }
  if (authorityEnd == std::string_view::npos) return out;
  std::string_view rest = url.substr(authorityEnd);
  const size_t question = rest.find('?');
  if (question == std::string_view::npos) return out.append(rest);
  out.append(rest.substr(0, question + 1));
  rest.remove_prefix(question + 1);
  const size_t hash = rest.find('#');
  out.append(MaskedQuery(rest.substr(0, hash)));
  if (hash != std::string_view::npos) out.append(rest.substr(hash));
  return out;
}

}  // namespace RESTClient::host
