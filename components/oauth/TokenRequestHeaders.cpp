/*
 * Checks the caller's extra headers and joins them to the component's own lines. All extras are
 * examined before the first line is added, so a refusal leaves the output list empty. The same
 * pass notes whether a User-Agent was supplied, which decides if the default one is written.
 */
#include "TokenRequestHeaders.h"

#include <string_view>

#include "restclient/OAuthFailure.h"
#include "text/AsciiCase.h"

#ifndef RESTCLIENT_VERSION
#error "RESTCLIENT_VERSION must be defined by the build"
#endif

namespace RESTClient::oauth {

namespace {

using text::EqualsIgnoringAsciiCase;

bool IsTokenChar(char c) noexcept {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view name) noexcept {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!IsTokenChar(c)) return false;
  }
  return true;
}

bool IsFieldValue(std::string_view value) noexcept {
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsReserved(std::string_view name, bool sendsAuthorization) noexcept {
  static constexpr std::string_view kReserved[] = {
      "Host", "Content-Length", "Transfer-Encoding", "Connection", "Expect",
      "TE",   "Upgrade",        "Content-Type",      "Accept",
  };
  for (const std::string_view reserved : kReserved) {
    if (EqualsIgnoringAsciiCase(name, reserved)) return true;
  }
  // When the component sends no Authorization of its own, the caller may supply one as an extra
  // header.
  return sendsAuthorization && EqualsIgnoringAsciiCase(name, "Authorization");
}

}  // namespace

int32_t BuildRequestHeaders(const std::vector<NamedText>& extra, const std::string& authorization,
                            std::vector<NamedText>& headers) {
  headers.clear();
  bool extraUserAgent = false;
  for (const NamedText& header : extra) {
    if (!IsToken(header.name) || !IsFieldValue(header.value) ||
        IsReserved(header.name, !authorization.empty())) {
      return kOAuthInvalidHeader;
    }
    if (EqualsIgnoringAsciiCase(header.name, "User-Agent")) extraUserAgent = true;
  }
  headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
  headers.push_back({"Accept", "application/json"});
  if (!authorization.empty()) headers.push_back({"Authorization", authorization});
  // Joined as adjacent literals, so RESTCLIENT_VERSION must be defined as a quoted string.
  if (!extraUserAgent) headers.push_back({"User-Agent", "restclient/" RESTCLIENT_VERSION});
  headers.insert(headers.end(), extra.begin(), extra.end());
  return 1;
}

}  // namespace RESTClient::oauth
