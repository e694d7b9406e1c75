#include "TokenLocation.h"

#include <string_view>

#include "OAuthFailure.h"

namespace RESTClient::oauth {

namespace {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsInvalidDomain(std::string host) {
  if (!host.empty() && host.back() == '.') host.pop_back();
  constexpr std::string_view kInvalid = ".invalid";
  return host == kInvalid.substr(1) ||
         (host.size() > kInvalid.size() &&
          host.compare(host.size() - kInvalid.size(), kInvalid.size(), kInvalid) == 0);
}

}  // namespace

int32_t CheckTokenLocation(const std::optional<std::string>& location) {
  if (!location || location->empty()) return kOAuthMissingTokenLocation;
  const std::string_view url = *location;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '#') return kOAuthBadTokenLocation;
  }
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return kOAuthBadTokenLocation;
  const std::string scheme = LowerAscii(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") return kOAuthBadTokenLocation;

  const std::string_view rest = url.substr(schemeEnd + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
  if (authority.empty() || authority.find('@') != std::string_view::npos) {
    return kOAuthBadTokenLocation;
  }
  std::string_view host = authority;
  if (host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return kOAuthBadTokenLocation;
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty()) return kOAuthBadTokenLocation;
  if (IsInvalidDomain(LowerAscii(host))) return kOAuthDnsFailed;
  return 1;
}

}  // namespace RESTClient::oauth
