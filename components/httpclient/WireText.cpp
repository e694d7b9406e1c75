/*
 * Converts text between UTF-16 and wire bytes. Outgoing text goes through the platform's code page
 * conversion or is split into byte pairs; incoming header bytes are tried as strict UTF-8 and
 * otherwise widened one by one. HeaderNameEquals gives the result of that decoding but avoids it
 * for ASCII names.
 */
#include "WireText.h"

#include <limits>
#include <optional>

#include "TransportRequestHeaders.h"
#include "platform/CodePage.h"
#include "restclient/TextEncoding.h"
#include "text/Utf8Decode.h"

namespace RESTClient::transport {

namespace {

// Converts in two passes, one to measure and one to write. `out` is empty after a failure.
bool EncodeCodePage(uint32_t codePage, std::u16string_view text, std::string& out) {
  out.clear();
  // Handled here because the platform call reports failure for a count of zero.
  if (text.empty()) return true;
  // The platform call takes a 32-bit count; a longer text would be cut by the cast below.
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

// U+20AC becomes AC 20 in little-endian order and 20 AC in big-endian order.
void AppendUtf16(std::u16string_view text, bool bigEndian, std::vector<uint8_t>& out) {
  out.reserve(text.size() * 2);
  for (char16_t unit : text) {
    const auto high = static_cast<uint8_t>(unit >> 8);
    const auto low = static_cast<uint8_t>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
}

}  // namespace

bool ToUtf8(std::u16string_view text, std::string& out) {
  return EncodeCodePage(platform::kCodePageUtf8, text, out);
}

// Replaces what `out` held; on false it is left empty.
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
  // One unit per byte is always enough: UTF-8 needs at least as many bytes as UTF-16 needs units,
  // such as four bytes for a surrogate pair. The surplus is cut off after decoding.
  out.resize(start + bytes.size());
  char16_t* units = out.data() + start;
  // Strict UTF-8, or else each byte is one unit (ISO-8859-1).
  if (const std::optional<size_t> written =
          text::DecodeUtf8Into(bytes, text::IllFormed::kRefuse, units)) {
    out.resize(start + *written);
    return;
  }
  // Writes every unit anew, so nothing of a refused decoding remains. A lone E9 becomes U+00E9, as
  // the valid pair C3 A9 does above.
  for (size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<uint8_t>(bytes[i]);
}

bool HeaderNameEquals(std::string_view bytes, std::u16string_view name) {
  // The text has at most one unit per byte.
  if (bytes.size() < name.size()) return false;
  // While the bytes are ASCII each is one unit of the text, so the first
  // difference decides; bytes left over after the name give more units.
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    // Whether this byte is UTF-8 or Latin-1 depends on all the bytes, so the whole name is decoded
    // and compared.
    if (byte >= 0x80) return EqualsIgnoringAsciiCase(DecodeHeaderBytes(bytes), name);
    if (LowerAscii(static_cast<char16_t>(byte)) != LowerAscii(name[i])) return false;
  }
  return bytes.size() == name.size();
}

}  // namespace RESTClient::transport
