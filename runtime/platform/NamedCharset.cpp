// The locale's named charsets through the system converter's codecs, with
// the substitutions of the code-page functions: U+FFFD for each byte that
// does not decode, the default character for each character that does not
// encode.
#include "platform/NamedCharset.h"

#include "platform/SystemCharset.h"
#include "text/Utf16Surrogates.h"

namespace RESTClient::platform {
namespace {

constexpr size_t kChunkPoints = 1024;
constexpr size_t kChunkBytes = 4096;
constexpr char16_t kReplacement = u'\uFFFD';

bool PutUtf16(const CodePoint* points, size_t count, TextOutput<char16_t>& output) noexcept {
  for (size_t i = 0; i < count; ++i) {
    const CodePoint point = points[i];
    if (point < 0x10000) {
      if (!output.Put(static_cast<char16_t>(point))) return false;
    } else if (!output.Put(text::HighSurrogateOf(point)) ||
               !output.Put(text::LowSurrogateOf(point))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool DecodeNamedCharset(const char* charset, const uint8_t* bytes, size_t byteCount,
                        TextOutput<char16_t>& output) noexcept {
  SystemCharsetDecoder decoder(charset, InvalidInput::kReplace);
  if (!decoder.IsOpen()) return false;
  CodePoint points[kChunkPoints];
  const uint8_t* in = bytes;
  const uint8_t* const end = bytes + byteCount;
  bool flushing = false;
  while (true) {
    size_t count = 0;
    const DecodeStop stop = flushing ? decoder.Flush(points, kChunkPoints, count)
                                     : decoder.Decode(in, end, points, kChunkPoints, count);
    if (stop == DecodeStop::kFailed || !PutUtf16(points, count, output)) return false;
    if (stop == DecodeStop::kIncomplete) {
      // An incomplete character at the end is one replacement.
      if (!output.Put(kReplacement)) return false;
      break;
    }
    if (stop == DecodeStop::kInputDone) {
      if (flushing) break;
      flushing = true;
    }
  }
  return !output.Failed();
}

bool EncodeNamedCharset(const char* charset, const char16_t* units, size_t unitCount,
                        char defaultChar, TextOutput<char>& output, bool* replaced) noexcept {
  SystemCharsetEncoder encoder(charset, defaultChar);
  if (!encoder.IsOpen()) return false;
  CodePoint points[kChunkPoints];
  uint8_t chunk[kChunkBytes];
  size_t at = 0;
  bool finishing = false;
  while (true) {
    // A surrogate pair is one character; a lone surrogate stays a value of
    // its own, which the encoder substitutes.
    size_t count = 0;
    while (!finishing && at < unitCount && count < kChunkPoints) {
      const size_t length = text::Utf16CharacterLength(units, unitCount, at);
      points[count++] =
          length == 2 ? text::CombineSurrogates(units[at], units[at + 1]) : CodePoint{units[at]};
      at += length;
    }
    // Points go in pieces small enough that each piece's bytes fit the chunk.
    constexpr size_t kPiece = kChunkBytes / 16;
    for (size_t start = 0; start < count || (finishing && start == 0); start += kPiece) {
      uint8_t* out = chunk;
      const size_t piece = count - start < kPiece ? count - start : kPiece;
      const EncodeStop stop = finishing
                                  ? encoder.Finish(out, chunk + kChunkBytes)
                                  : encoder.Encode(points + start, piece, out, chunk + kChunkBytes);
      if (stop != EncodeStop::kDone) return false;
      if (out != chunk &&
          !output.PutAll(reinterpret_cast<const char*>(chunk), static_cast<size_t>(out - chunk))) {
        return false;
      }
      if (finishing) break;
    }
    if (finishing) break;
    if (at == unitCount) finishing = true;
  }
  if (replaced != nullptr && encoder.Substituted()) *replaced = true;
  return !output.Failed();
}

}  // namespace RESTClient::platform
