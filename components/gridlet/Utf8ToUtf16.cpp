#include "Utf8ToUtf16.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace RESTClient::gridlet {

std::u16string_view ConvertUtf8ToUtf16(std::string_view utf8, std::u16string& scratch) {
  // Never more units than bytes.
  if (scratch.size() < utf8.size()) scratch.resize(utf8.size());
  const auto* in = reinterpret_cast<const uint8_t*>(utf8.data());
  const uint8_t* const end = in + utf8.size();
  char16_t* const first = scratch.data();
  char16_t* out = first;
  while (in < end) {
    // Eight ASCII bytes at a time: the common case of keys and values.
    if (end - in >= 8) {
      uint64_t word;
      std::memcpy(&word, in, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        for (int i = 0; i < 8; ++i) out[i] = in[i];
        in += 8;
        out += 8;
        continue;
      }
    }
    const uint32_t lead = *in;
    const ptrdiff_t sequence = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (end - in < sequence) break;  // cut off: cannot happen in validated input
    if (lead < 0x80) {
      *out++ = static_cast<char16_t>(lead);
      in += 1;
    } else if (lead < 0xE0) {
      *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[1] & 0x3Fu));
      in += 2;
    } else if (lead < 0xF0) {
      *out++ =
          static_cast<char16_t>(((lead & 0x0F) << 12) | ((in[1] & 0x3Fu) << 6) | (in[2] & 0x3Fu));
      in += 3;
    } else {
      const uint32_t point = ((lead & 0x07) << 18) | ((in[1] & 0x3Fu) << 12) |
                             ((in[2] & 0x3Fu) << 6) | (in[3] & 0x3Fu);
      *out++ = static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
      in += 4;
    }
  }
  return std::u16string_view(first, static_cast<size_t>(out - first));
}

}  // namespace RESTClient::gridlet
