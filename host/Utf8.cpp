/*
 * Converts between UTF-8 and UTF-16 by way of code points. The two directions treat bad input
 * differently: Utf16FromUtf8 refuses the whole text with nullopt, while Utf8FromUtf16 always gives
 * a result and puts U+FFFD where a surrogate has no partner.
 */
#include "Utf8.h"

#include <cstdint>

#include "platform/Utf8CodePoint.h"

namespace RESTClient::host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// What the first byte of a sequence says: its length and its payload bits.
struct LeadByte {
  size_t length;
  char32_t bits;
  char32_t smallest;  // a smaller code point in this length is an overlong form
};

std::optional<LeadByte> ReadLeadByte(unsigned char byte) {
  if (byte < 0x80) return LeadByte{1, byte, 0};
  if ((byte & 0xE0) == 0xC0) return LeadByte{2, byte & 0x1Fu, 0x80};
  if ((byte & 0xF0) == 0xE0) return LeadByte{3, byte & 0x0Fu, 0x800};
  if ((byte & 0xF8) == 0xF0) return LeadByte{4, byte & 0x07u, 0x10000};
  // Reached for a continuation byte (0x80 to 0xBF) or for 0xF8 and above, neither of which can
  // start a sequence.
  return std::nullopt;
}

void AppendUtf16(char32_t point, std::u16string& out) {
  if (point < 0x10000) {
    out += static_cast<char16_t>(point);
  } else {
    // U+1F600 leaves 0xF600 here; its upper ten bits give 0xD83D and its lower ten 0xDE00.
    point -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (point >> 10));
    out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
  }
}

}  // namespace

std::optional<std::u16string> Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  // Enough for the whole result: a sequence of one to three bytes makes one unit, and one of four
  // bytes makes two.
  out.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<LeadByte> lead = ReadLeadByte(static_cast<unsigned char>(utf8[at]));
    if (!lead) return std::nullopt;
    const size_t length = lead->length;
    char32_t point = lead->bits;
    // Must precede the loop, which reads length - 1 bytes further; a sequence cut off at the end
    // is refused here.
    if (utf8.size() - at < length) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(utf8[at + i]);
      if (!IsContinuation(next)) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past Unicode's end, and
    // surrogates written as UTF-8.
    if (point < lead->smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return std::nullopt;
    }
    AppendUtf16(point, out);
    at += length;
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t point = utf16[i];
    if (point >= 0xD800 && point <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The ++i consumes the low surrogate too, so the loop does not meet it again as an unpaired
      // one.
      point = 0x10000 + ((point - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (point >= 0xD800 && point <= 0xDFFF) {
      point = kReplacement;
    }
    platform::AppendUtf8(out, point);
  }
  return out;
}

}  // namespace RESTClient::host
