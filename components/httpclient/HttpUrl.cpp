/*
 * Takes a URL apart from left to right. The scheme is cut off first and decides the default port,
 * the authority runs to the first "/", "?" or "#", and the rest, without its fragment, becomes the
 * request target. A step that meets something it refuses returns false at once, so the parts may
 * be half written and count only after true.
 */
#include "HttpUrl.h"

#include "AsciiText.h"

namespace RESTClient::transport {

namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kHttpsPort = 443;

// The scheme and what follows "://"; false unless it is http or https.
bool TakeScheme(std::string_view& url, bool& secure) noexcept {
  const size_t end = url.find("://");
  if (end == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, end);
  if (EqualsIgnoringAsciiCase(scheme, "http")) {
    secure = false;
  } else if (EqualsIgnoringAsciiCase(scheme, "https")) {
    secure = true;
  } else {
    return false;
  }
  url.remove_prefix(end + 3);
  return true;
}

// A byte that a decoded host name cannot hold: no connection goes there.
bool RefusedInHost(unsigned char byte) noexcept {
  if (byte <= 0x20 || byte == 0x7F) return true;
  for (char c : std::string_view("/?#@[]\\:%")) {
    if (byte == static_cast<unsigned char>(c)) return true;
  }
  return false;
}

// A registered name or IPv4 address, percent-decoded into `host`.
bool DecodeHostName(std::string_view text, std::string& host) {
  host.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '%') {
      // A "%" needs two more characters: in "a%4" only two are left from the "%" on, so the name
      // is refused before text[i + 2] would be read past the end.
      if (text.size() - i < 3) return false;
      const int high = HexDigitValue(static_cast<unsigned char>(text[i + 1]));
      const int low = HexDigitValue(static_cast<unsigned char>(text[i + 2]));
      if (high < 0 || low < 0) return false;
      byte = static_cast<unsigned char>(high * 16 + low);
      i += 2;
    }
    // Tested after decoding, so an escape cannot bring in a delimiter: "%2F" becomes 2 * 16 + 15 =
    // 47, a slash, and is refused like a plain one.
    if (RefusedInHost(byte)) return false;
    host.push_back(LowerAscii(static_cast<char>(byte)));
  }
  return !host.empty();
}

// The inside of "[...]": hex digits, colons and the dots of an embedded
// IPv4 address (no zone).
bool IsIpv6Text(std::string_view text) noexcept {
  if (text.find(':') == std::string_view::npos) return false;
  for (char c : text) {
    if (c != ':' && c != '.' && HexDigitValue(static_cast<unsigned char>(c)) < 0) return false;
  }
  return true;
}

bool ParsePort(std::string_view text, uint16_t& port) noexcept {
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // Tested at each digit, so value never exceeds 65535 * 10 + 9 and cannot overflow, however
    // long the text is.
    if (value > 65535) return false;
  }
  if (value == 0) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

bool SplitAuthority(std::string_view authority, HttpUrlParts& parts) {
  // The last "@" ends the user information: "a@b@host" leaves "host".
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view address = authority.substr(1, close - 1);
    if (!IsIpv6Text(address)) return false;
    parts.host.clear();
    for (char c : address) parts.host.push_back(LowerAscii(c));
    parts.ipv6 = true;
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      portText = rest.substr(1);
    }
  } else {
    const size_t colon = authority.find(':');
    // A second colon ends up in the port text, where ParsePort refuses it: "a:1:2" gives "1:2".
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    parts.ipv6 = false;
    if (!DecodeHostName(authority.substr(0, colon), parts.host)) return false;
  }
  // Needs parts.secure, which TakeScheme has set by now. The default stays for "host" and "host:"
  // alike, as ParsePort is not called for an empty text.
  parts.port = parts.secure ? kHttpsPort : kHttpPort;
  return portText.empty() || ParsePort(portText, parts.port);
}

}  // namespace

bool SplitHttpUrl(std::string_view url, HttpUrlParts& parts) {
  if (!TakeScheme(url, parts.secure)) return false;
  const size_t authorityEnd = url.find_first_of("/?#");
  if (!SplitAuthority(url.substr(0, authorityEnd), parts)) return false;
  std::string_view rest =
      authorityEnd == std::string_view::npos ? std::string_view() : url.substr(authorityEnd);
  rest = rest.substr(0, rest.find('#'));
  parts.target.clear();
  if (rest.empty() || rest.front() != '/') parts.target.push_back('/');
  parts.target.append(rest);
  return true;
}

bool HttpUrlOrigin(const std::string& url, Origin& origin) {
  HttpUrlParts parts;
  if (!SplitHttpUrl(url, parts)) return false;
  origin.scheme = parts.secure ? "https" : "http";
  origin.host = std::move(parts.host);
  origin.port = std::to_string(parts.port);
  return true;
}

}  // namespace RESTClient::transport
