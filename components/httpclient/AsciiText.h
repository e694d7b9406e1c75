// Header bytes (names and values as they go over the wire): ASCII case and
// the blanks (SP, HTAB) around values, from the text library, and what only
// the transport needs on top. Header-only, so that the host can use what is
// built on them.
#pragma once

#include <string_view>

#include "text/AsciiCase.h"
#include "text/Blanks.h"

namespace RESTClient::transport {

using text::EqualsIgnoringAsciiCase;
using text::IsBlank;
using text::LowerAscii;
using text::TrimBlanks;

// The value of a hex digit in any case; -1 for any other byte.
constexpr int HexDigitValue(unsigned char byte) noexcept {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

// Whether `text` holds `part` anywhere, ASCII case-insensitive.
constexpr bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view part) noexcept {
  if (part.size() > text.size()) return false;
  for (size_t start = 0; start + part.size() <= text.size(); ++start) {
    if (EqualsIgnoringAsciiCase(text.substr(start, part.size()), part)) return true;
  }
  return false;
}

}  // namespace RESTClient::transport
