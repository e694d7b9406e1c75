#include "module/text/TextDecoding.h"

#include <initializer_list>

#include "platform/CodePage.h"
#include "restclient/SharedRuntime.h"
#include "text/Utf16Surrogates.h"

namespace RESTClient {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kReplacement = 0xFFFD;

char16_t* AllocateUnits(uint64_t count) {
  if (count >= UINT32_MAX / sizeof(char16_t)) return nullptr;
  return static_cast<char16_t*>(ShrAllocate(static_cast<uint32_t>((count + 1) * sizeof(char16_t))));
}

// Decodes with a code page into a text with `prefix` free units in front,
// in a single pass into a block of one unit per byte: UTF-8 and the 8-bit
// charsets never give more. A charset that does is measured first.
int32_t DecodeCodePage(uint32_t codePage, const uint8_t* bytes, uint32_t length, uint32_t prefix,
                       char16_t** text) {
  if (length == 0 || length > INT32_MAX - 1) return -1;
  const char* source = reinterpret_cast<const char*>(bytes);
  const auto byteCount = static_cast<int32_t>(length);
  int32_t capacity = byteCount;
  char16_t* result = AllocateUnits(static_cast<uint64_t>(capacity) + prefix);
  if (result == nullptr) return -1;
  int32_t units =
      platform::MultiByteToWideChar(codePage, 0, source, byteCount, result + prefix, capacity);
  if (units <= 0) {
    ShrRelease(result);
    result = nullptr;
    capacity = platform::MultiByteToWideChar(codePage, 0, source, byteCount, nullptr, 0);
    if (capacity <= byteCount) return -1;  // nothing to decode, or it failed anyway
    result = AllocateUnits(static_cast<uint64_t>(capacity) + prefix);
    if (result == nullptr) return -1;
    units =
        platform::MultiByteToWideChar(codePage, 0, source, byteCount, result + prefix, capacity);
    if (units <= 0) {
      ShrRelease(result);
      return -1;
    }
  }
  result[prefix + static_cast<uint32_t>(units)] = 0;
  *text = result;
  return units;
}

int32_t DecodeAnsi(const uint8_t* bytes, uint32_t length, char16_t** text) {
  if (bytes[0] == '?') {
    ++bytes;
    --length;
  }
  char16_t* decoded = nullptr;
  const int32_t units = DecodeCodePage(platform::kCodePageAnsi, bytes, length, 1, &decoded);
  if (units <= 0) return units;
  const uint8_t lowByte = static_cast<uint8_t>(decoded[1] & 0xFF);
  if (lowByte == 0xFF || lowByte == 0xFE) {
    for (int32_t i = 0; i <= units; ++i) decoded[i] = decoded[i + 1];
  } else {
    decoded[0] = kByteOrderMark;
  }
  *text = decoded;
  return units;
}

using text::IsHighSurrogate;
using text::IsLowSurrogate;

// UTF-16 units to UTF-16 text. Pairs stay pairs; a lone low surrogate, which
// no decoder can give a meaning, becomes one U+FFFD. With kWrite the text
// goes to `result` (room for length / 2 units); without, it is only
// counted. The number of units, or kDecodeBrokenSurrogate.
template <bool kWrite>
int32_t Utf16Units(const uint8_t* bytes, uint32_t length, bool bigEndian, char16_t* result) {
  const uint32_t count = length / 2;  // an odd last byte is ignored
  const auto unitAt = [&](uint32_t index) {
    const uint8_t first = bytes[size_t{2} * index];
    const uint8_t second = bytes[size_t{2} * index + 1];
    return bigEndian ? static_cast<char16_t>((first << 8) | second)
                     : static_cast<char16_t>((second << 8) | first);
  };
  uint32_t written = 0;
  const auto put = [&](char16_t unit) {
    if constexpr (kWrite) result[written] = unit;
    ++written;
  };
  for (uint32_t i = 0; i < count; ++i) {
    const char16_t unit = unitAt(i);
    if (IsHighSurrogate(unit)) {
      if (i + 1 == count) {
        if (bigEndian) return kDecodeBrokenSurrogate;
        break;  // the little-endian form drops a high surrogate at the end
      }
      const char16_t next = unitAt(i + 1);
      if (!IsLowSurrogate(next)) return kDecodeBrokenSurrogate;
      put(unit);
      put(next);
      ++i;
    } else {
      put(IsLowSurrogate(unit) ? kReplacement : unit);
    }
  }
  return static_cast<int32_t>(written);
}

int32_t DecodeUtf16(const uint8_t* bytes, uint32_t length, bool bigEndian, char16_t** text) {
  const uint32_t count = length / 2;
  if (count == 0) return -1;
  char16_t* result = AllocateUnits(count);
  if (result == nullptr) return -1;
  const int32_t written = Utf16Units<true>(bytes, length, bigEndian, result);
  if (written <= 0) {
    ShrRelease(result);
    return written == 0 ? -1 : written;
  }
  result[written] = 0;
  *text = result;
  return written;
}

}  // namespace

int32_t DecodeText(const uint8_t* bytes, uint32_t length, int32_t encoding,
                   char16_t** text) noexcept {
  if (bytes == nullptr || length == 0 || text == nullptr || !IsTextEncoding(encoding)) return -1;
  switch (encoding) {
    case EncodingAnsi:
      return DecodeAnsi(bytes, length, text);
    case EncodingUtf8:
      return DecodeCodePage(platform::kCodePageUtf8, bytes, length, 0, text);
    case EncodingUtf16Le:
      return DecodeUtf16(bytes, length, false, text);
    default:
      return DecodeUtf16(bytes, length, true, text);
  }
}

std::optional<TextEncoding> DetectTextEncoding(const uint8_t* bytes, uint32_t length) noexcept {
  if (bytes == nullptr) return std::nullopt;
  const auto startsWith = [&](std::initializer_list<uint8_t> signature) {
    if (length < signature.size()) return false;
    uint32_t i = 0;
    for (uint8_t byte : signature) {
      if (bytes[i++] != byte) return false;
    }
    return true;
  };
  if (startsWith({0x3C, 0x3F, 0x78, 0x6D})) return EncodingUtf8;  // "<?xm"
  if (startsWith({0x3C, 0x00, 0x3F, 0x00})) return EncodingUtf16Le;
  if (startsWith({0x00, 0x3C, 0x00, 0x3F})) return EncodingUtf16Be;
  if (startsWith({0xEF, 0xBB, 0xBF})) return EncodingUtf8;
  if (startsWith({0xFE, 0xFF})) return EncodingUtf16Be;
  if (startsWith({0xFF, 0xFE})) return EncodingUtf16Le;
  return std::nullopt;
}

int32_t DecodeDetectedText(const uint8_t* bytes, uint32_t length, char16_t** text) noexcept {
  return DecodeText(bytes, length, DetectTextEncoding(bytes, length).value_or(EncodingUtf8), text);
}

bool DetectedTextDecodes(const uint8_t* bytes, uint32_t length) noexcept {
  if (bytes == nullptr || length == 0) return false;
  switch (DetectTextEncoding(bytes, length).value_or(EncodingUtf8)) {
    case EncodingUtf16Le:
      return length / 2 > 0 && Utf16Units<false>(bytes, length, false, nullptr) > 0;
    case EncodingUtf16Be:
      return length / 2 > 0 && Utf16Units<false>(bytes, length, true, nullptr) > 0;
    default:
      // DecodeCodePage's bounds; the decoder fails where its measure does.
      return length <= INT32_MAX - 1 &&
             platform::MultiByteToWideChar(platform::kCodePageUtf8, 0,
                                           reinterpret_cast<const char*>(bytes),
                                           static_cast<int32_t>(length), nullptr, 0) > 0;
  }
}

}  // namespace RESTClient
