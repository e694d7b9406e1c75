// Argument checks and the choice of converter; the converters themselves
// live beside this file, one per encoding.
#include "platform/CodePage.h"

#include <limits>
#include <string>
#include <string_view>

#include "platform/AnsiCharset.h"
#include "platform/NamedCharset.h"
#include "platform/TextOutput.h"
#include "platform/Utf8Decoder.h"
#include "platform/Utf8Encoder.h"
#include "platform/Windows1252.h"

namespace RESTClient::platform {
namespace {

constexpr char kAnsiDefaultChar = '?';

// The length a count stands for (-1: through the NUL); false for counts that
// are not allowed: 0 (nothing to convert, as on Windows), other negatives.
template <typename Unit>
bool ResolveInputLength(const Unit* text, int32_t count, size_t& length) noexcept {
  // Examples: 5 is taken as it is, -1 is measured, 0 and -2 are refused.
  if (text == nullptr || count == 0 || count < -1) return false;
  if (count > 0) {
    length = static_cast<size_t>(count);
    return true;
  }
  // The NUL is part of the input and is converted with the rest: "ab" with a count of -1 has
  // length 3. This reads until a NUL is found, so the text must have one.
  length = std::char_traits<Unit>::length(text) + 1;
  // A measured length must stay within what an int32_t count could have said.
  return length <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

// With a capacity of 0 the call only measures and the buffer may be null; with 10 it may not, and
// -1 is refused whatever the buffer.
template <typename Unit>
bool IsValidOutput(const Unit* buffer, int32_t capacity) noexcept {
  return capacity == 0 || (capacity > 0 && buffer != nullptr);
}

// The charset is read anew at each call, so a size measured by one call holds for the next only
// while the locale stays the same. False means that no charset could be determined or that the
// named converter failed; the two built-in decoders have no failure to report here.
bool DecodeAnsi(const uint8_t* bytes, size_t byteCount, TextOutput<char16_t>& output) noexcept {
  AnsiCharset charset;
  if (!CurrentAnsiCharset(charset)) return false;
  switch (charset.kind) {
    case AnsiCharsetKind::kWindows1252:
      DecodeWindows1252(bytes, byteCount, output);
      return true;
    case AnsiCharsetKind::kUtf8:
      DecodeUtf8(bytes, byteCount, output);
      return true;
    case AnsiCharsetKind::kNamed:
      return DecodeNamedCharset(charset.name, bytes, byteCount, output);
  }
  // Only a kind outside the three cases gets here.
  return false;
}

// Counterpart of DecodeAnsi with the same choice of charset. Each encoder gets the address of
// `replaced`, which the caller must have set to false beforehand.
bool EncodeAnsi(const char16_t* units, size_t unitCount, char defaultChar, TextOutput<char>& output,
                bool& replaced) noexcept {
  AnsiCharset charset;
  if (!CurrentAnsiCharset(charset)) return false;
  switch (charset.kind) {
    case AnsiCharsetKind::kWindows1252:
      EncodeWindows1252(units, unitCount, defaultChar, output, &replaced);
      return true;
    case AnsiCharsetKind::kUtf8:
      // An unpaired surrogate is the one thing UTF-8 cannot carry; as in
      // every other ANSI charset it becomes the default character.
      EncodeUtf8(units, unitCount, std::string_view(&defaultChar, 1), output, &replaced);
      return true;
    case AnsiCharsetKind::kNamed:
      return EncodeNamedCharset(charset.name, units, unitCount, defaultChar, output, &replaced);
  }
  return false;
}

}  // namespace

int32_t MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* bytes, int32_t byteCount,
                            char16_t* units, int32_t unitCapacity) noexcept {
  size_t length = 0;
  // The arguments are checked before the output is set up, so a refused call leaves the buffer
  // untouched.
  if (flags != 0 || !ResolveInputLength(bytes, byteCount, length) ||
      !IsValidOutput(units, unitCapacity)) {
    return 0;
  }
  const auto* input = reinterpret_cast<const uint8_t*>(bytes);
  // The converters write through this object, and the return value comes from its Result(), not
  // from them. That is how measuring and converting share one path.
  TextOutput<char16_t> output(units, unitCapacity);
  if (codePage == kCodePageUtf8) {
    DecodeUtf8(input, length, output);
  } else if (codePage == kCodePageAnsi) {
    if (!DecodeAnsi(input, length, output)) return 0;
  } else {
    return 0;
  }
  return output.Result();
}

int32_t WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* units,
                            int32_t unitCount, char* bytes, int32_t byteCapacity,
                            const char* defaultChar, int32_t* usedDefaultChar) noexcept {
  size_t length = 0;
  if (flags != 0 || !ResolveInputLength(units, unitCount, length) ||
      !IsValidOutput(bytes, byteCapacity)) {
    return 0;
  }
  TextOutput<char> output(bytes, byteCapacity);
  bool replaced = false;
  // The `replaced` flag is passed on here as well, but nobody sees it, since a call with
  // `usedDefaultChar` has already been turned away.
  if (codePage == kCodePageUtf8) {
    // As on Windows: UTF-8 has no default character to choose or report.
    if (defaultChar != nullptr || usedDefaultChar != nullptr) return 0;
    EncodeUtf8(units, length, kUtf8ReplacementCharacter, output, &replaced);
  } else if (codePage == kCodePageAnsi) {
    // Only the first char of `defaultChar` is used, so a replacement is a single byte.
    const char replacement = defaultChar != nullptr ? *defaultChar : kAnsiDefaultChar;
    if (!EncodeAnsi(units, length, replacement, output, replaced)) return 0;
  } else {
    return 0;
  }
  const int32_t result = output.Result();
  // The flag waits in a local until the result is known, because a replacement may be noted before
  // the output turns out too small. Where code page 0 is UTF-8, a lone 0xD800 with a capacity of 1
  // becomes '?', the result is 1 and the flag is set to 1.
  if (result != 0 && usedDefaultChar != nullptr) *usedDefaultChar = replaced ? 1 : 0;
  return result;
}

}  // namespace RESTClient::platform
