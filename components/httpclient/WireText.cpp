#include "WireText.h"

#include <limits>

#include "TransportRequestHeaders.h"
#include "platform/CodePage.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::transport {

namespace {

bool EncodeCodePage(uint32_t codePage, std::u16string_view text, std::string& out) {
  out.clear();
  if (text.empty()) return true;
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  const int32_t count = static_cast<int32_t>(text.size());
  const int32_t needed =
      platform::WideCharToMultiByte(codePage, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return false;
  out.resize(static_cast<size_t>(needed));
  const int32_t written = platform::WideCharToMultiByte(codePage, 0, text.data(), count, out.data(),
                                                        needed, nullptr, nullptr);
  if (written <= 0) {
    out.clear();
    return false;
  }
  out.resize(static_cast<size_t>(written));
  return true;
}

void AppendUtf16(std::u16string_view text, bool bigEndian, std::vector<uint8_t>& out) {
  out.reserve(text.size() * 2);
  for (char16_t unit : text) {
    const auto high = static_cast<uint8_t>(unit >> 8);
    const auto low = static_cast<uint8_t>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
}

// Decodes strict UTF-8 (no overlong forms, no surrogates, at most U+10FFFF)
// into `units`, which has room for one unit per byte (UTF-8 never needs
// more); false at the first invalid sequence.
bool DecodeUtf8(std::string_view bytes, char16_t* units, size_t& written) noexcept {
  size_t out = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      units[out++] = lead;
      ++i;
      continue;
    }
    size_t length;
    uint32_t point;
    uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, point = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, point = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, point = lead & 0x07u, minimum = 0x10000;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    if (point >= 0x10000) {
      point -= 0x10000;
      units[out++] = static_cast<char16_t>(0xD800 + (point >> 10));
      units[out++] = static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    } else {
      units[out++] = static_cast<char16_t>(point);
    }
    i += length;
  }
  written = out;
  return true;
}

}  // namespace

bool ToUtf8(std::u16string_view text, std::string& out) {
  return EncodeCodePage(platform::kCodePageUtf8, text, out);
}

bool EncodeText(std::u16string_view text, int32_t encoding, std::vector<uint8_t>& out) {
  out.clear();
  switch (encoding) {
    case EncodingAnsi:
    case EncodingUtf8: {
      std::string bytes;
      const uint32_t codePage =
          encoding == EncodingAnsi ? platform::kCodePageAnsi : platform::kCodePageUtf8;
      if (!EncodeCodePage(codePage, text, bytes)) return false;
      out.assign(bytes.begin(), bytes.end());
      return true;
    }
    case EncodingUtf16Le:
      AppendUtf16(text, false, out);
      return true;
    case EncodingUtf16Be:
      AppendUtf16(text, true, out);
      return true;
    default:
      return false;
  }
}

std::u16string DecodeHeaderBytes(std::string_view bytes) {
  std::u16string text;
  AppendHeaderText(bytes, text);
  return text;
}

void AppendHeaderText(std::string_view bytes, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + bytes.size());
  char16_t* units = out.data() + start;
  size_t written = 0;
  if (DecodeUtf8(bytes, units, written)) {
    out.resize(start + written);
    return;
  }
  for (size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<uint8_t>(bytes[i]);
}

bool HeaderNameEquals(std::string_view bytes, std::u16string_view name) {
  // The text has at most one unit per byte.
  if (bytes.size() < name.size()) return false;
  // While the bytes are ASCII each is one unit of the text, so the first
  // difference decides; bytes left over after the name give more units.
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte >= 0x80) return EqualsIgnoringAsciiCase(DecodeHeaderBytes(bytes), name);
    if (LowerAscii(static_cast<char16_t>(byte)) != LowerAscii(name[i])) return false;
  }
  return bytes.size() == name.size();
}

}  // namespace RESTClient::transport
