#include "platform/Utf8Decoder.h"

#include "platform/CharsetConverter.h"
#include "text/Utf8AsciiBlock.h"
#include "text/Utf8Decode.h"

namespace RESTClient::platform {
namespace {

namespace utf8 = text::utf8;

enum class IllFormedUtf8 {
  kReplace,  // each maximal subpart becomes one U+FFFD
  kSkip,     // ill-formed input gives nothing; a character cut off at the end stops
};

// The units are decoded a chunk at a time into a buffer on the stack and
// handed to the output in one piece: one capacity check per chunk, and the
// decoding loop writes freely, 16 units at a time, without bound checks. A
// chunk decodes the characters that start in its kChunkUnits bytes. No
// character gives more units than it has bytes, so until the chunk's last
// character starts fewer than kChunkUnits units are written, and the next
// write (a unit, a pair, or a block of 16) stays within kChunkRoom.
constexpr size_t kChunkUnits = 2048;
constexpr size_t kChunkRoom = kChunkUnits + utf8::kAsciiBlockBytes;

bool IsContinuation(uint8_t byte) noexcept {
  return (byte & 0xC0) == 0x80;
}

struct Decoded {
  size_t bytes;  // consumed; 0 when the text ends inside the character
  size_t units;  // given: one or two, none for ill-formed input skipped
};

// Any sequence that starts with a non-ASCII byte at `bytes`, as the fast
// paths below leave them: four-byte sequences and every ill-formed one. Puts
// its units at `units` (when kWrite); consumes the whole sequence, or the
// maximal subpart that one U+FFFD replaces (the text library's reading).
// With kSkip an ill-formed subpart gives no unit: skipping it is skipping
// its bytes one by one, as what follows its first byte are continuation
// bytes, none of which begins a character; and a valid beginning that the
// end of the input cuts off consumes nothing.
template <bool kWrite, IllFormedUtf8 kIllFormed>
Decoded DecodeSequence(const uint8_t* bytes, size_t byteCount, char16_t* units) noexcept {
  const text::Utf8Character character = text::ReadUtf8Character(bytes, byteCount);
  if constexpr (kIllFormed == IllFormedUtf8::kSkip) {
    if (!character.wellFormed) {
      const bool cutOff =
          character.length == byteCount && text::Utf8SequenceLength(bytes[0]) > byteCount;
      return {cutOff ? 0 : character.length, 0};
    }
  }
  if (character.point < 0x10000) {
    if (kWrite) *units = static_cast<char16_t>(character.point);
    return {character.length, 1};
  }
  if (kWrite) {
    units[0] = text::HighSurrogateOf(character.point);
    units[1] = text::LowSurrogateOf(character.point);
  }
  return {character.length, 2};
}

// Where the next units go; nowhere when only counting (`units` may be null).
template <bool kWrite>
char16_t* UnitsAt(char16_t* units, size_t count) noexcept {
  if constexpr (kWrite) return units + count;
  return nullptr;
}

// Decodes every character that starts before `stop` (the last may run on up
// to `end`), from `position` on, which it leaves after them (with kSkip, at
// a character that the end of the input cuts off, if any). With kWrite the
// units go to `units` (room for (stop - position) + 16 of them, or for
// (end - position) when `stop` is `end`: a block is widened only where 16
// bytes are left, and no character gives more units than it has bytes);
// without, they are only counted. Returns the number of units.
template <bool kWrite, IllFormedUtf8 kIllFormed>
size_t DecodeSpan(const uint8_t*& position, const uint8_t* stop, const uint8_t* end,
                  char16_t* units) noexcept {
  constexpr size_t kBlock = utf8::kAsciiBlockBytes;
  const uint8_t* p = position;
  size_t count = 0;
  // Before `roomy` a whole block can be read, so the fast paths need no
  // bound checks of their own.
  const uint8_t* const roomy = static_cast<size_t>(end - p) >= kBlock ? end - (kBlock - 1) : p;
  const uint8_t* const fastStop = stop < roomy ? stop : roomy;
  while (p < fastStop) {
    // A block of ASCII, or as much of it as there is before the next
    // character that is not.
    const utf8::BlockMask mask = kWrite ? utf8::WidenBlock(p, units + count) : utf8::ScanBlock(p);
    if (mask == 0) {
      // A fixed step, so that the next block need not wait for this one.
      p += kBlock;
      count += kBlock;
      continue;
    }
    const size_t ascii = utf8::AsciiBefore(mask);
    p += ascii;
    count += ascii;
    if (p >= fastStop) break;
    // Two- and three-byte sequences (accented letters, most scripts) here;
    // what is left, and anything ill-formed, in DecodeSequence.
    const uint8_t lead = *p;
    if (lead >= 0xC2 && lead <= 0xDF) {
      if (IsContinuation(p[1])) {
        if (kWrite) units[count] = static_cast<char16_t>(((lead & 0x1Fu) << 6) | (p[1] & 0x3Fu));
        ++count;
        p += 2;
        continue;
      }
    } else if ((lead & 0xF0) == 0xE0) {
      const uint8_t second = p[1];
      const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
      const uint8_t high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
      if (second >= low && second <= high && IsContinuation(p[2])) {
        if (kWrite) {
          units[count] = static_cast<char16_t>(((lead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) |
                                               (p[2] & 0x3Fu));
        }
        ++count;
        p += 3;
        continue;
      }
    }
    const Decoded decoded = DecodeSequence<kWrite, kIllFormed>(p, static_cast<size_t>(end - p),
                                                               UnitsAt<kWrite>(units, count));
    if (decoded.bytes == 0) {
      position = p;
      return count;
    }
    p += decoded.bytes;
    count += decoded.units;
  }
  // The last bytes of the input, fewer than a block: one at a time.
  while (p < stop) {
    if (*p < 0x80) {
      if (kWrite) units[count] = *p;
      ++count;
      ++p;
    } else {
      const Decoded decoded = DecodeSequence<kWrite, kIllFormed>(p, static_cast<size_t>(end - p),
                                                                 UnitsAt<kWrite>(units, count));
      if (decoded.bytes == 0) break;
      p += decoded.bytes;
      count += decoded.units;
    }
  }
  position = p;
  return count;
}

}  // namespace

void DecodeUtf8(const uint8_t* bytes, size_t byteCount, TextOutput<char16_t>& output) noexcept {
  const uint8_t* position = bytes;
  const uint8_t* const end = bytes + byteCount;
  // Measuring needs no units, only their number: the chunk is then handed
  // over unwritten, and the output does not read it.
  const bool measuring = output.Measuring();
  char16_t chunk[kChunkRoom];
  while (position < end) {
    const uint8_t* const stop =
        static_cast<size_t>(end - position) > kChunkUnits ? position + kChunkUnits : end;
    const size_t count =
        measuring ? DecodeSpan<false, IllFormedUtf8::kReplace>(position, stop, end, chunk)
                  : DecodeSpan<true, IllFormedUtf8::kReplace>(position, stop, end, chunk);
    if (!output.PutAll(chunk, count)) return;
  }
}

CharsetConversion ConvertUtf8ToUtf16(const uint8_t* input, size_t inputSize, char16_t* units,
                                     size_t* unitCount) noexcept {
  const uint8_t* position = input;
  const uint8_t* const end = input + inputSize;
  // One span straight into the caller's units: they have room for one per
  // byte. Without units, they are only counted.
  const size_t count = units != nullptr
                           ? DecodeSpan<true, IllFormedUtf8::kSkip>(position, end, end, units)
                           : DecodeSpan<false, IllFormedUtf8::kSkip>(position, end, end, units);
  if (position != end) return CharsetConversion::kIncompleteInput;
  *unitCount = count;
  return CharsetConversion::kConverted;
}

}  // namespace RESTClient::platform
