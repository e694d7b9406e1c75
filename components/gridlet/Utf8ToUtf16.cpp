#include "Utf8ToUtf16.h"

#include <cstddef>
#include <cstdint>

#include "text/Utf16Surrogates.h"
#include "text/Utf8AsciiBlock.h"

namespace RESTClient::gridlet {

namespace {

// The code point of the sequence at `in` of `length` bytes (2 to 4), which
// the parser has checked.
uint32_t PointOf(const uint8_t* in, size_t length) {
  if (length == 2) return (in[0] & 0x1Fu) << 6 | (in[1] & 0x3Fu);
  if (length == 3) return (in[0] & 0x0Fu) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu);
  return (in[0] & 0x07u) << 18 | (in[1] & 0x3Fu) << 12 | (in[2] & 0x3Fu) << 6 | (in[3] & 0x3Fu);
}

}  // namespace

std::u16string_view ConvertUtf8ToUtf16(std::string_view utf8, std::u16string& scratch) {
  // Never more units than bytes.
  if (scratch.size() < utf8.size()) scratch.resize(utf8.size());
  // The texts are short (most cells hold a few words), so what counts is
  // the cost per character: the parser checked the UTF-8 already, so a
  // sequence is read by its lead byte alone, without the checks of the
  // general decoder (text/Utf8Decode.h).
  const auto* in = reinterpret_cast<const uint8_t*>(utf8.data());
  const uint8_t* const end = in + utf8.size();
  char16_t* const units = scratch.data();
  char16_t* out = units;
  while (in != end) {
    if (static_cast<size_t>(end - in) >= text::utf8::kAsciiBlockBytes) {
      // Sixteen bytes widened at once; from the first that is not ASCII on,
      // the units are written again below. There is room: never more units
      // than bytes, and the block's bytes are not consumed yet.
      const text::utf8::BlockMask mask = text::utf8::WidenBlock(in, out);
      const size_t ascii = mask == 0 ? text::utf8::kAsciiBlockBytes : text::utf8::AsciiBefore(mask);
      in += ascii;
      out += ascii;
      if (mask == 0) continue;
    }
    if (end - in >= 8 && text::utf8::portable::WordMask(in) == 0) {
      for (int i = 0; i < 8; ++i) out[i] = in[i];
      in += 8;
      out += 8;
      continue;
    }
    const uint8_t lead = *in;
    if (lead < 0x80) {
      *out++ = lead;
      ++in;
      continue;
    }
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (static_cast<size_t>(end - in) < length) break;  // not checked UTF-8 after all
    const uint32_t point = PointOf(in, length);
    in += length;
    if (point < 0x10000) {
      *out++ = static_cast<char16_t>(point);
    } else {
      *out++ = text::HighSurrogateOf(point);
      *out++ = text::LowSurrogateOf(point);
    }
  }
  return std::u16string_view(units, static_cast<size_t>(out - units));
}

}  // namespace RESTClient::gridlet
