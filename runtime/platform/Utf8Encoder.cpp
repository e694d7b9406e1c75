/*
 * Encodes UTF-16 text as UTF-8, eight units at a time while they are ASCII and otherwise one
 * character per turn. EncodeUtf8 sorts out pairs and lone surrogates, and PutCodePoint turns the
 * resulting code point into bytes. Failure is kept in the output, which the loop asks before each
 * turn.
 */
#include "platform/Utf8Encoder.h"

#include "text/Utf16Surrogates.h"

namespace RESTClient::platform {
namespace {

// Reads eight units without a bound check, so the caller makes sure they exist. One OR gathers
// their bits: 0x41 with 0xE9 gives 0xE9, which fails the test.
bool IsAsciiBlock(const char16_t* units) noexcept {
  char16_t any = 0;
  for (size_t i = 0; i < 8; ++i) any |= units[i];
  return any < 0x80;
}

bool PutCodePoint(uint32_t codePoint, TextOutput<char>& output) noexcept {
  char bytes[4];
  size_t length;
  if (codePoint < 0x80) {
    bytes[0] = static_cast<char>(codePoint);
    length = 1;
  } else if (codePoint < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    length = 2;
  } else if (codePoint < 0x10000) {
    // U+20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
    bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    length = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    bytes[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    length = 4;
  }
  return output.PutAll(bytes, length);
}

}  // namespace

void EncodeUtf8(const char16_t* units, size_t unitCount, std::string_view replacement,
                TextOutput<char>& output, bool* replaced) noexcept {
  size_t position = 0;
  while (position < unitCount && !output.Failed()) {
    if (unitCount - position >= 8 && IsAsciiBlock(units + position)) {
      // Each unit is below 0x80 and so is its own UTF-8 byte.
      output.PutAll(units + position, 8);
      position += 8;
      continue;
    }
    const char16_t unit = units[position];
    if (text::Utf16CharacterLength(units, unitCount, position) == 2) {
      PutCodePoint(text::CombineSurrogates(unit, units[position + 1]), output);
      position += 2;
    } else if (text::IsSurrogate(unit)) {
      output.PutAll(replacement.data(), replacement.size());
      // Only ever set, so the caller clears it beforehand.
      if (replaced != nullptr) *replaced = true;
      ++position;
    } else {
      PutCodePoint(unit, output);
      ++position;
    }
  }
}

}  // namespace RESTClient::platform
