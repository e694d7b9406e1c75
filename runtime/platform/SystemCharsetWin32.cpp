// The system converter on Windows: MultiByteToWideChar and
// WideCharToMultiByte on the code page that the charset's name stands for
// (CodePageLabels.h), when the system has it. Code pages come in three
// shapes, told apart when a codec opens:
//   - single-byte: a table of the 256 bytes both ways, built at open, and no
//     call per character. A byte is valid when it decodes (with
//     MB_ERR_INVALID_CHARS) to a character that encodes back to it without
//     best fit, so that the two tables are each other's inverse: the
//     private-use characters that some tables give their undefined bytes,
//     and the folding of bytes above 0x7F into ASCII by code page 20127,
//     are invalid input, as they are in GNU libiconv;
//   - lead bytes (double-byte code pages, GB18030): runs of whole
//     characters at a time, with MB_ERR_INVALID_CHARS one way and
//     WC_NO_BEST_FIT_CHARS with the default-character report the other; a
//     run that fails goes again a character at a time, and a character that
//     does not encode is remembered, so that it costs one such pass;
//   - whole text (the code pages that take no flags: UTF-7, ISO-2022-JP,
//     HZ, ISCII): every call starts in the initial shift state, so the text
//     is converted in one call, at the first decode and at the end of
//     encoding. Bytes above 0x7F are no part of the 7-bit ones and are
//     skipped; a character is representable when it reads back as itself.
//     The system reports neither invalid input nor a character cut off at
//     the end in them: what it makes of those stands.
// EUC-JP goes through code page 20932, which writes a JIS X 0212 character
// as its two JIS bytes with only the first one's high bit set; EUC-JP has
// them behind the single shift 0x8F with both high bits set. The codecs
// translate between the two, and a pair of the 20932 form is invalid in
// EUC-JP text.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "platform/CodePageLabels.h"
#include "platform/SystemCharset.h"
#include "text/Utf16Surrogates.h"

namespace RESTClient::platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

constexpr CodePoint kNoPoint = 0xFFFFFFFF;
constexpr uint16_t kNoByte = 0xFFFF;
// Characters converted by one call; a run's bytes and units fit the buffers
// below whatever the code page.
constexpr size_t kRunCharacters = 512;
constexpr size_t kMaxCharacterBytes = 4;
constexpr uint8_t kEucJpSingleShift3 = 0x8F;
constexpr uint8_t kEucJpFirstByte = 0xA1;
constexpr DWORD kEncodeFlags = WC_NO_BEST_FIT_CHARS;

enum class Shape : uint8_t { kSingleByte, kLeadBytes, kWholeText };

struct CodePage {
  uint32_t id = 0;
  uint32_t maxCharacterBytes = 1;
  bool lead[256] = {};
  bool sevenBit = false;  // none of its text has a byte above 0x7F
  bool eucJp = false;     // EUC-JP through code page 20932
};

const char* Bytes(const uint8_t* bytes) {
  return reinterpret_cast<const char*>(bytes);
}

wchar_t* Wide(char16_t* units) {
  return reinterpret_cast<wchar_t*>(units);
}

const wchar_t* Wide(const char16_t* units) {
  return reinterpret_cast<const wchar_t*>(units);
}

int Count(size_t count) {
  return static_cast<int>(count);
}

bool IsSevenBitCodePage(uint32_t id) {
  return id == 65000 || id == 50220 || id == 50221 || id == 50222 || id == 52936;
}

std::optional<CodePage> OpenCodePage(const char* charset) {
  const std::optional<uint32_t> id = FindCodePageOfCharset(charset);
  if (!id || IsValidCodePage(*id) == FALSE) return std::nullopt;
  CPINFO info;
  if (GetCPInfo(*id, &info) == FALSE) return std::nullopt;
  CodePage page;
  page.id = *id;
  page.maxCharacterBytes = info.MaxCharSize;
  for (size_t range = 0; range + 1 < MAX_LEADBYTES && info.LeadByte[range] != 0; range += 2) {
    for (unsigned byte = info.LeadByte[range]; byte <= info.LeadByte[range + 1]; ++byte) {
      page.lead[byte] = true;
    }
  }
  page.sevenBit = IsSevenBitCodePage(*id);
  page.eucJp = *id == kCodePageJisX0208And0212;
  return page;
}

// Whether the code page takes the flags that report invalid input and
// characters that do not encode.
bool DecodesWithErrors(const CodePage& page) {
  wchar_t unit;
  return MultiByteToWideChar(page.id, MB_ERR_INVALID_CHARS, "a", 1, &unit, 1) == 1;
}

bool EncodesWithDefaultReport(const CodePage& page) {
  char bytes[8];
  BOOL usedDefault = FALSE;
  return WideCharToMultiByte(page.id, kEncodeFlags, L"a", 1, bytes, sizeof bytes, nullptr,
                             &usedDefault) == 1;
}

Shape ShapeOf(const CodePage& page, bool reportsErrors) {
  if (!reportsErrors) return Shape::kWholeText;
  return page.maxCharacterBytes == 1 ? Shape::kSingleByte : Shape::kLeadBytes;
}

// The character of each byte of a single-byte code page, kNoPoint for the
// invalid ones.
bool BuildByteTable(const CodePage& page, CodePoint (&table)[256]) {
  char bytes[256];
  for (size_t i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
  wchar_t units[256];
  bool valid[256];
  std::fill(std::begin(valid), std::end(valid), true);
  if (MultiByteToWideChar(page.id, MB_ERR_INVALID_CHARS, bytes, 256, units, 256) != 256) {
    for (size_t i = 0; i < 256; ++i) {
      valid[i] =
          MultiByteToWideChar(page.id, MB_ERR_INVALID_CHARS, &bytes[i], 1, &units[i], 1) == 1;
      if (!valid[i]) units[i] = 0;
    }
  }
  char back[256];
  BOOL usedDefault = FALSE;
  if (WideCharToMultiByte(page.id, WC_NO_BEST_FIT_CHARS, units, 256, back, 256, nullptr,
                          &usedDefault) != 256) {
    return false;
  }
  for (size_t i = 0; i < 256; ++i) {
    table[i] =
        valid[i] && back[i] == bytes[i] ? CodePoint{static_cast<char16_t>(units[i])} : kNoPoint;
  }
  return true;
}

// Appends the code points of `units` (whole characters; a lone surrogate is
// no character and is left out); returns the count written.
size_t PointsOfUnits(const char16_t* units, size_t count, CodePoint* points) {
  size_t written = 0;
  for (size_t at = 0; at < count;) {
    const size_t length = text::Utf16CharacterLength(units, count, at);
    if (length == 2) {
      points[written++] = text::CombineSurrogates(units[at], units[at + 1]);
    } else if (!text::IsSurrogate(units[at])) {
      points[written++] = units[at];
    }
    at += length;
  }
  return written;
}

size_t UnitsOfPoint(CodePoint point, char16_t (&units)[2]) {
  if (point < 0x10000) {
    units[0] = static_cast<char16_t>(point);
    return 1;
  }
  units[0] = text::HighSurrogateOf(point);
  units[1] = text::LowSurrogateOf(point);
  return 2;
}

// --- Decoding ---------------------------------------------------------------

struct Decoding {
  CodePage page;
  Shape shape = Shape::kSingleByte;
  CodePoint table[256];
  // Whole text: its code points, handed out in pieces.
  std::vector<CodePoint> whole;
  size_t handedOut = 0;
  bool taken = false;
};

// The length of the character that starts at `at` as its first byte tells.
size_t CharacterLength(const CodePage& page, const uint8_t* at, const uint8_t* end) {
  const uint8_t first = *at;
  if (page.eucJp && first == kEucJpSingleShift3) return 3;
  if (!page.lead[first]) return 1;
  // GB18030's four-byte form: a digit after the first byte.
  if (page.maxCharacterBytes == 4 && end - at > 1 && at[1] >= '0' && at[1] <= '9') return 4;
  return 2;
}

// Whether the character at `at` needs more than the system's own reading:
// EUC-JP's JIS X 0212 form, or the 20932 form that EUC-JP lacks.
bool NeedsEucJpReading(const CodePage& page, const uint8_t* at, size_t length) {
  return page.eucJp &&
         (length == 3 || (length == 2 && at[0] >= kEucJpFirstByte && at[1] < kEucJpFirstByte));
}

// One character of `length` bytes; false when it is invalid.
bool DecodeCharacter(const CodePage& page, const uint8_t* at, size_t length, CodePoint& point) {
  uint8_t bytes[kMaxCharacterBytes];
  std::memcpy(bytes, at, length);
  if (NeedsEucJpReading(page, at, length)) {
    if (length == 2 || at[1] < kEucJpFirstByte || at[1] == 0xFF || at[2] < kEucJpFirstByte ||
        at[2] == 0xFF) {
      return false;
    }
    bytes[0] = at[1];
    bytes[1] = static_cast<uint8_t>(at[2] & 0x7F);
    length = 2;
  }
  char16_t units[2];
  const int count = MultiByteToWideChar(page.id, MB_ERR_INVALID_CHARS, Bytes(bytes), Count(length),
                                        Wide(units), 2);
  if (count == 1 && !text::IsSurrogate(units[0])) {
    point = units[0];
    return true;
  }
  if (count == 2 && text::IsHighSurrogate(units[0]) && text::IsLowSurrogate(units[1])) {
    point = text::CombineSurrogates(units[0], units[1]);
    return true;
  }
  return false;
}

DecodeStop DecodeSingleBytes(const Decoding& decoding, const uint8_t*& input, const uint8_t* end,
                             CodePoint* points, size_t capacity, size_t& count) {
  const uint8_t* in = input;
  size_t written = 0;
  while (in < end && written < capacity) {
    const CodePoint point = decoding.table[*in++];
    points[written] = point;
    written += static_cast<size_t>(point != kNoPoint);
  }
  input = in;
  count = written;
  return in == end ? DecodeStop::kInputDone : DecodeStop::kPointsFull;
}

DecodeStop DecodeLeadBytes(const CodePage& page, const uint8_t*& input, const uint8_t* end,
                           CodePoint* points, size_t capacity, size_t& count) {
  const uint8_t* in = input;
  size_t written = 0;
  DecodeStop stop = DecodeStop::kInputDone;
  while (in < end) {
    if (written == capacity) {
      stop = DecodeStop::kPointsFull;
      break;
    }
    // A run of whole characters that the system reads as they are.
    const size_t room = std::min(capacity - written, kRunCharacters);
    const uint8_t* runEnd = in;
    size_t characters = 0;
    bool plain = true;
    while (runEnd < end && characters < room) {
      const size_t length = CharacterLength(page, runEnd, end);
      if (length > static_cast<size_t>(end - runEnd)) break;
      plain = plain && !NeedsEucJpReading(page, runEnd, length);
      runEnd += length;
      ++characters;
    }
    if (runEnd == in) {
      stop = DecodeStop::kIncomplete;  // a character cut off by the end
      break;
    }
    if (plain) {
      char16_t units[kRunCharacters * 2];
      const int unitCount = MultiByteToWideChar(page.id, MB_ERR_INVALID_CHARS, Bytes(in),
                                                Count(static_cast<size_t>(runEnd - in)),
                                                Wide(units), Count(std::size(units)));
      if (unitCount > 0) {
        written += PointsOfUnits(units, static_cast<size_t>(unitCount), points + written);
        in = runEnd;
        continue;
      }
    }
    // Again a character at a time; an invalid one is skipped a byte at a
    // time, and what follows is read afresh.
    while (in < runEnd && written < capacity) {
      const size_t length = CharacterLength(page, in, end);
      if (length > static_cast<size_t>(end - in)) break;
      if (DecodeCharacter(page, in, length, points[written])) {
        ++written;
        in += length;
      } else {
        ++in;
      }
    }
  }
  input = in;
  count = written;
  return stop;
}

DecodeStop DecodeWholeText(Decoding& decoding, const uint8_t*& input, const uint8_t* end,
                           CodePoint* points, size_t capacity, size_t& count) {
  if (!decoding.taken) {
    try {
      std::vector<char> bytes(input, end);
      if (decoding.page.sevenBit) {
        std::erase_if(bytes, [](char byte) { return static_cast<uint8_t>(byte) > 0x7F; });
      }
      if (!bytes.empty()) {
        // 0: nothing that the system reads as a character.
        const int needed =
            MultiByteToWideChar(decoding.page.id, 0, bytes.data(), Count(bytes.size()), nullptr, 0);
        std::vector<char16_t> units(static_cast<size_t>(needed > 0 ? needed : 0));
        if (needed > 0 &&
            MultiByteToWideChar(decoding.page.id, 0, bytes.data(), Count(bytes.size()),
                                Wide(units.data()), needed) != needed) {
          return DecodeStop::kFailed;
        }
        decoding.whole.resize(units.size());
        decoding.whole.resize(PointsOfUnits(units.data(), units.size(), decoding.whole.data()));
      }
    } catch (const std::bad_alloc&) {
      return DecodeStop::kFailed;
    }
    decoding.taken = true;
    input = end;
  }
  const size_t left = decoding.whole.size() - decoding.handedOut;
  count = std::min(left, capacity);
  std::copy_n(decoding.whole.data() + decoding.handedOut, count, points);
  decoding.handedOut += count;
  return count == left ? DecodeStop::kInputDone : DecodeStop::kPointsFull;
}

Decoding* OpenDecoding(const char* charset) noexcept {
  try {
    const std::optional<CodePage> page = OpenCodePage(charset);
    if (!page) return nullptr;
    auto decoding = std::make_unique<Decoding>();
    decoding->page = *page;
    decoding->shape = ShapeOf(*page, DecodesWithErrors(*page));
    if (decoding->shape == Shape::kSingleByte && !BuildByteTable(*page, decoding->table)) {
      return nullptr;
    }
    return decoding.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// --- Encoding ---------------------------------------------------------------

struct Encoding {
  CodePage page;
  Shape shape = Shape::kSingleByte;
  // Single-byte: the byte of each character below U+0100, and of the others
  // in the order of their characters.
  uint16_t lowBytes[256];
  struct HighByte {
    char16_t unit;
    uint8_t byte;
  };
  HighByte highBytes[256];
  size_t highCount = 0;
  // Characters the code page lacks; for whole text also those it has.
  CodePointSet refused;
  CodePointSet accepted;
  std::vector<char16_t> whole;
};

void BuildEncodeTable(Encoding& encoding, const CodePoint (&table)[256]) {
  std::fill(std::begin(encoding.lowBytes), std::end(encoding.lowBytes), kNoByte);
  for (size_t byte = 0; byte < 256; ++byte) {
    const CodePoint point = table[byte];
    if (point == kNoPoint) continue;
    if (point < 256) {
      encoding.lowBytes[point] = static_cast<uint16_t>(byte);
    } else {
      encoding.highBytes[encoding.highCount++] = {static_cast<char16_t>(point),
                                                  static_cast<uint8_t>(byte)};
    }
  }
  std::sort(encoding.highBytes, encoding.highBytes + encoding.highCount,
            [](const auto& a, const auto& b) { return a.unit < b.unit; });
}

uint16_t ByteOf(const Encoding& encoding, CodePoint point) {
  if (point < 256) return encoding.lowBytes[point];
  if (point > 0xFFFF) return kNoByte;
  const auto* end = encoding.highBytes + encoding.highCount;
  const auto* found =
      std::lower_bound(encoding.highBytes, end, point,
                       [](const auto& entry, CodePoint p) { return entry.unit < p; });
  return found != end && found->unit == point ? found->byte : kNoByte;
}

EncodeStop EncodeSingleBytes(const Encoding& encoding, const CodePoint* points, size_t count,
                             uint8_t*& output, uint8_t* end) {
  uint8_t* out = output;
  EncodeStop stop = EncodeStop::kDone;
  for (size_t i = 0; i < count; ++i) {
    const uint16_t byte = ByteOf(encoding, points[i]);
    if (byte == kNoByte) continue;
    if (out == end) {
      stop = EncodeStop::kOutputFull;
      break;
    }
    *out++ = static_cast<uint8_t>(byte);
  }
  output = out;
  return stop;
}

// Copies what the system wrote to the output, with EUC-JP's form of the
// JIS X 0212 characters in place of 20932's.
EncodeStop PutEncoded(const CodePage& page, const uint8_t* bytes, size_t count, uint8_t*& output,
                      uint8_t* end) {
  if (!page.eucJp) {
    if (count > static_cast<size_t>(end - output)) return EncodeStop::kOutputFull;
    std::memcpy(output, bytes, count);
    output += count;
    return EncodeStop::kDone;
  }
  for (size_t at = 0; at < count;) {
    const uint8_t first = bytes[at];
    const size_t length = page.lead[first] && at + 1 < count ? 2 : 1;
    const bool jisX0212 = length == 2 && first >= kEucJpFirstByte && bytes[at + 1] < 0x80;
    const size_t needed = jisX0212 ? 3 : length;
    if (needed > static_cast<size_t>(end - output)) return EncodeStop::kOutputFull;
    if (jisX0212) {
      *output++ = kEucJpSingleShift3;
      *output++ = first;
      *output++ = static_cast<uint8_t>(bytes[at + 1] | 0x80);
    } else {
      std::memcpy(output, bytes + at, length);
      output += length;
    }
    at += length;
  }
  return EncodeStop::kDone;
}

// One character; false when the code page lacks it.
bool EncodeCharacter(const Encoding& encoding, CodePoint point, uint8_t (&bytes)[16],
                     size_t& length) {
  char16_t units[2];
  const size_t unitCount = UnitsOfPoint(point, units);
  BOOL usedDefault = FALSE;
  const int written =
      WideCharToMultiByte(encoding.page.id, kEncodeFlags, Wide(units), Count(unitCount),
                          reinterpret_cast<char*>(bytes), sizeof bytes, nullptr, &usedDefault);
  length = static_cast<size_t>(written > 0 ? written : 0);
  return written > 0 && usedDefault == FALSE;
}

EncodeStop EncodeLeadBytes(Encoding& encoding, const CodePoint* points, size_t count,
                           uint8_t*& output, uint8_t* end) {
  for (size_t start = 0; start < count;) {
    // A run of the characters not refused before, as UTF-16.
    char16_t units[kRunCharacters * 2];
    CodePoint kept[kRunCharacters];
    size_t unitCount = 0;
    size_t keptCount = 0;
    for (; start < count && keptCount < kRunCharacters; ++start) {
      const CodePoint point = points[start];
      if (!IsScalarValue(point) || encoding.refused.Contains(point)) continue;
      kept[keptCount++] = point;
      char16_t pointUnits[2];
      const size_t length = UnitsOfPoint(point, pointUnits);
      std::copy_n(pointUnits, length, units + unitCount);
      unitCount += length;
    }
    if (keptCount == 0) continue;
    uint8_t bytes[kRunCharacters * kMaxCharacterBytes];
    BOOL usedDefault = FALSE;
    const int written =
        WideCharToMultiByte(encoding.page.id, kEncodeFlags, Wide(units), Count(unitCount),
                            reinterpret_cast<char*>(bytes), sizeof bytes, nullptr, &usedDefault);
    if (written <= 0) return EncodeStop::kFailed;
    if (usedDefault == FALSE) {
      const EncodeStop stop =
          PutEncoded(encoding.page, bytes, static_cast<size_t>(written), output, end);
      if (stop != EncodeStop::kDone) return stop;
      continue;
    }
    // Some character took the default: again a character at a time.
    for (size_t i = 0; i < keptCount; ++i) {
      uint8_t one[16];
      size_t length = 0;
      if (!EncodeCharacter(encoding, kept[i], one, length)) {
        if (!encoding.refused.Add(kept[i])) return EncodeStop::kFailed;
        continue;
      }
      const EncodeStop stop = PutEncoded(encoding.page, one, length, output, end);
      if (stop != EncodeStop::kDone) return stop;
    }
  }
  return EncodeStop::kDone;
}

// Whether the code page of a whole text holds the character: it reads back
// as itself.
bool RoundTrips(const CodePage& page, CodePoint point) {
  char16_t units[2];
  const size_t unitCount = UnitsOfPoint(point, units);
  char bytes[32];
  const int length = WideCharToMultiByte(page.id, 0, Wide(units), Count(unitCount), bytes,
                                         sizeof bytes, nullptr, nullptr);
  if (length <= 0) return false;
  char16_t back[4];
  const int backCount = MultiByteToWideChar(page.id, 0, bytes, length, Wide(back), 4);
  return static_cast<size_t>(backCount) == unitCount && std::equal(units, units + unitCount, back);
}

EncodeStop EncodeWholeText(Encoding& encoding, const CodePoint* points, size_t count) {
  try {
    for (size_t i = 0; i < count; ++i) {
      const CodePoint point = points[i];
      if (!IsScalarValue(point) || encoding.refused.Contains(point)) continue;
      if (!encoding.accepted.Contains(point)) {
        const bool held = RoundTrips(encoding.page, point);
        if (!(held ? encoding.accepted.Add(point) : encoding.refused.Add(point))) {
          return EncodeStop::kFailed;
        }
        if (!held) continue;
      }
      char16_t units[2];
      const size_t length = UnitsOfPoint(point, units);
      encoding.whole.insert(encoding.whole.end(), units, units + length);
    }
  } catch (const std::bad_alloc&) {
    return EncodeStop::kFailed;
  }
  return EncodeStop::kDone;
}

EncodeStop FinishWholeText(const Encoding& encoding, uint8_t*& output, uint8_t* end) {
  if (encoding.whole.empty()) return EncodeStop::kDone;
  const int units = Count(encoding.whole.size());
  const int needed = WideCharToMultiByte(encoding.page.id, 0, Wide(encoding.whole.data()), units,
                                         nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return EncodeStop::kFailed;
  if (static_cast<size_t>(needed) > static_cast<size_t>(end - output)) {
    return EncodeStop::kOutputFull;
  }
  if (WideCharToMultiByte(encoding.page.id, 0, Wide(encoding.whole.data()), units,
                          reinterpret_cast<char*>(output), needed, nullptr, nullptr) != needed) {
    return EncodeStop::kFailed;
  }
  output += needed;
  return EncodeStop::kDone;
}

Encoding* OpenEncoding(const char* charset) noexcept {
  try {
    const std::optional<CodePage> page = OpenCodePage(charset);
    if (!page) return nullptr;
    auto encoding = std::make_unique<Encoding>();
    encoding->page = *page;
    const bool reportsDefault = EncodesWithDefaultReport(*page);
    encoding->shape = ShapeOf(*page, reportsDefault && DecodesWithErrors(*page));
    if (encoding->shape == Shape::kSingleByte) {
      CodePoint table[256];
      if (!BuildByteTable(*page, table)) return nullptr;
      BuildEncodeTable(*encoding, table);
    }
    return encoding.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Decoding& DecodingOf(void* converter) {
  return *static_cast<Decoding*>(converter);
}

Encoding& EncodingOf(void* converter) {
  return *static_cast<Encoding*>(converter);
}

}  // namespace

SystemCharsetDecoder::SystemCharsetDecoder(const char* charset) noexcept
    : converter_(OpenDecoding(charset)) {}

SystemCharsetDecoder::~SystemCharsetDecoder() {
  delete static_cast<Decoding*>(converter_);
}

bool SystemCharsetDecoder::IsOpen() const noexcept {
  return converter_ != nullptr;
}

DecodeStop SystemCharsetDecoder::Decode(const uint8_t*& input, const uint8_t* end,
                                        CodePoint* points, size_t capacity,
                                        size_t& count) noexcept {
  Decoding& decoding = DecodingOf(converter_);
  switch (decoding.shape) {
    case Shape::kSingleByte:
      return DecodeSingleBytes(decoding, input, end, points, capacity, count);
    case Shape::kLeadBytes:
      return DecodeLeadBytes(decoding.page, input, end, points, capacity, count);
    case Shape::kWholeText:
      return DecodeWholeText(decoding, input, end, points, capacity, count);
  }
  return DecodeStop::kFailed;
}

DecodeStop SystemCharsetDecoder::Flush(CodePoint* /*points*/, size_t /*capacity*/,
                                       size_t& count) noexcept {
  count = 0;
  return DecodeStop::kInputDone;
}

SystemCharsetEncoder::SystemCharsetEncoder(const char* charset) noexcept
    : converter_(OpenEncoding(charset)) {}

SystemCharsetEncoder::~SystemCharsetEncoder() {
  delete static_cast<Encoding*>(converter_);
}

bool SystemCharsetEncoder::IsOpen() const noexcept {
  return converter_ != nullptr;
}

EncodeStop SystemCharsetEncoder::Encode(const CodePoint* points, size_t count, uint8_t*& output,
                                        uint8_t* end) noexcept {
  Encoding& encoding = EncodingOf(converter_);
  switch (encoding.shape) {
    case Shape::kSingleByte:
      return EncodeSingleBytes(encoding, points, count, output, end);
    case Shape::kLeadBytes:
      return EncodeLeadBytes(encoding, points, count, output, end);
    case Shape::kWholeText:
      return EncodeWholeText(encoding, points, count);
  }
  return EncodeStop::kFailed;
}

EncodeStop SystemCharsetEncoder::Finish(uint8_t*& output, uint8_t* end) noexcept {
  const Encoding& encoding = EncodingOf(converter_);
  return encoding.shape == Shape::kWholeText ? FinishWholeText(encoding, output, end)
                                             : EncodeStop::kDone;
}

}  // namespace RESTClient::platform
