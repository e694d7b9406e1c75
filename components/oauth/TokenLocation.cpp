/*
 * Judges a token URL from its text alone; no name is looked up. CheckTokenLocation narrows step by
 * step, from the characters to the scheme, the authority and the host, and the later steps rely on
 * the earlier ones having passed. The host then goes to the helpers, which keep no state: the
 * "invalid" domain is tested first, and the loopback tests decide only whether plain http is
 * allowed.
 */
#include "TokenLocation.h"

#include <string_view>

#include "restclient/OAuthFailure.h"
#include "text/AsciiCase.h"

namespace RESTClient::oauth {

namespace {

using text::LowerAsciiCopy;

// Expects lower case, since the comparison is exact. One trailing dot is dropped, so "a.invalid."
// counts like "a.invalid", and the dot inside kInvalid keeps "notinvalid" from matching.
bool IsInvalidDomain(std::string host) {
  if (!host.empty() && host.back() == '.') host.pop_back();
  constexpr std::string_view kInvalid = ".invalid";
  return host == kInvalid.substr(1) ||
         (host.size() > kInvalid.size() &&
          host.compare(host.size() - kInvalid.size(), kInvalid.size(), kInvalid) == 0);
}

// The three-digit limit keeps value at 999 or less, so it cannot overflow before the range test.
// Leading zeros pass: "001" is 1.
bool IsDecimalOctet(std::string_view part) noexcept {
  if (part.empty() || part.size() > 3) return false;
  unsigned value = 0;
  for (const char c : part) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= 255;
}

// 127.0.0.0/8 written as four decimal parts.
bool IsLoopbackIpv4(std::string_view host) noexcept {
  int parts = 0;
  size_t start = 0;
  for (;;) {
    const size_t dot = host.find('.', start);
    // For the last part dot is npos, and the huge length makes substr take all that is left. A
    // trailing dot gives an empty part, which IsDecimalOctet refuses.
    const std::string_view part = host.substr(start, dot - start);
    if (!IsDecimalOctet(part) || (parts == 0 && part != "127")) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Short forms fail here: "127.1" has two parts.
  return parts == 4;
}

// [::1] in any spelling of its eight groups ("::1", "0:0:0:0:0:0:0:1",
// "0::01"); no zone.
bool IsLoopbackIpv6(std::string_view bracketed) noexcept {
  if (bracketed.size() < 2 || bracketed.front() != '[' || bracketed.back() != ']') return false;
  const std::string_view address = bracketed.substr(1, bracketed.size() - 2);
  const size_t gap = address.find("::");
  // Searching from gap + 1 rather than gap + 2 also catches ":::", where the second "::" overlaps
  // the first.
  if (gap != std::string_view::npos && address.find("::", gap + 1) != std::string_view::npos) {
    return false;
  }
  // The groups before and after the gap; without a gap, all eight.
  uint32_t groups[8] = {};
  int count[2] = {0, 0};
  const std::string_view sides[2] = {
      gap == std::string_view::npos ? address : address.substr(0, gap),
      gap == std::string_view::npos ? std::string_view() : address.substr(gap + 2)};
  uint32_t values[2][8] = {};
  for (int side = 0; side < 2; ++side) {
    std::string_view rest = sides[side];
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view group = rest.substr(0, colon);
      // The test for eight groups comes before the write below, which would otherwise run past the
      // row of values.
      if (group.empty() || group.size() > 4 || count[side] == 8) return false;
      uint32_t value = 0;
      for (const char c : group) {
        const bool digit = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'f';
        const bool upper = c >= 'A' && c <= 'F';
        if (!digit && !lower && !upper) return false;
        value =
            value * 16 + static_cast<uint32_t>(digit ? c - '0' : (lower ? c - 'a' : c - 'A') + 10);
      }
      values[side][count[side]++] = value;
      if (colon == std::string_view::npos) break;
      rest = rest.substr(colon + 1);
      if (rest.empty()) return false;  // a trailing single colon
    }
  }
  if (gap == std::string_view::npos) {
    if (count[0] != 8) return false;
  } else if (count[0] + count[1] > 7) {
    return false;
  }
  for (int i = 0; i < count[0]; ++i) groups[i] = values[0][i];
  // Groups after the gap are aligned to the end: for "::1" count[1] is 1, so the 1 lands in
  // groups[7].
  for (int i = 0; i < count[1]; ++i) groups[8 - count[1] + i] = values[1][i];
  for (int i = 0; i < 7; ++i) {
    if (groups[i] != 0) return false;
  }
  return groups[7] == 1;
}

// Where plain http stays on this machine. "localhost" is resolved to
// loopback by the HTTP library itself, never by a name server.
bool IsLoopbackHost(std::string_view host) {
  return LowerAsciiCopy(host) == "localhost" || IsLoopbackIpv4(host) || IsLoopbackIpv6(host);
}

}  // namespace

int32_t CheckTokenLocation(const std::optional<std::string>& location) {
  if (!location || location->empty()) return kOAuthMissingTokenLocation;
  const std::string_view url = *location;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Refuses control characters, space, DEL and bytes outside ASCII, so a host name must already
    // be in ASCII form.
    if (byte <= 0x20 || byte >= 0x7F || c == '#') return kOAuthBadTokenLocation;
  }
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return kOAuthBadTokenLocation;
  const std::string scheme = LowerAsciiCopy(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") return kOAuthBadTokenLocation;

  const std::string_view rest = url.substr(schemeEnd + 3);
  // '#' need not be searched for, since the loop above has refused it. Without a path or query,
  // find_first_of gives npos and the whole rest is the authority.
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
  if (IsInvalidDomain(LowerAsciiCopy(host))) return kOAuthDnsFailed;
  if (scheme == "http" && !IsLoopbackHost(host)) return kOAuthInsecureTokenLocation;
  return 1;
}

}  // namespace RESTClient::oauth
