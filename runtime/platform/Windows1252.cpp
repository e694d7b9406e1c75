/*
 * Converts between Windows-1252 bytes and UTF-16 using one 32-entry table for bytes 0x80-0x9F,
 * indexed for decoding and searched for encoding. Both directions stop at the first element the
 * output refuses.
 */
#include "platform/Windows1252.h"

#include "text/Utf16Surrogates.h"

namespace RESTClient::platform {
namespace {

// The characters of bytes 0x80-0x9F; everything else maps to itself.
constexpr char16_t kHighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t DecodeByte(uint8_t byte) noexcept {
  return byte >= 0x80 && byte <= 0x9F ? kHighControlRange[byte - 0x80] : byte;
}

// The byte for `unit`, or -1 when the code page has none.
int32_t EncodeUnit(char16_t unit) noexcept {
  // Units 0x80-0x9F must go through the table: 0x81 is found there and keeps its value, but 0x80
  // is not, as that byte means U+20AC.
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  for (int32_t i = 0; i < 32; ++i) {
    // U+2122 sits at index 25 and gives 0x99.
    if (kHighControlRange[i] == unit) return 0x80 + i;
  }
  return -1;
}

}  // namespace

void DecodeWindows1252(const uint8_t* bytes, size_t byteCount,
                       TextOutput<char16_t>& output) noexcept {
  for (size_t i = 0; i < byteCount; ++i) {
    if (!output.Put(DecodeByte(bytes[i]))) return;
  }
}

void EncodeWindows1252(const char16_t* units, size_t unitCount, char defaultChar,
                       TextOutput<char>& output, bool* replaced) noexcept {
  size_t position = 0;
  while (position < unitCount) {
    const size_t length = text::Utf16CharacterLength(units, unitCount, position);
    // The wide type keeps -1 apart from byte 0xFF, which is 255 here. A surrogate pair skips the
    // search.
    const int32_t byte = length == 1 ? EncodeUnit(units[position]) : -1;
    if (byte < 0 && replaced != nullptr) *replaced = true;
    if (!output.Put(byte < 0 ? defaultChar : static_cast<char>(byte))) return;
    position += length;
  }
}

}  // namespace RESTClient::platform
