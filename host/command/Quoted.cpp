#include "Quoted.h"

#include <cstdio>

#include "Utf8.h"

namespace RESTClient::host {

namespace {

// The length of the printable UTF-8 sequence at the start of `text`, or 0
// for a malformed one and for the C1 controls U+0080 to U+009F, which some
// terminals obey.
size_t PrintableSequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length > text.size() || !Utf16FromUtf8(text.substr(0, length))) return 0;
  const bool c1Control = lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
  return c1Control ? 0 : length;
}

void AppendHex(unsigned char byte, std::string& out) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const size_t length = PrintableSequenceLength(text.substr(at));
      if (length == 0) {
        AppendHex(byte, out);
      } else {
        out += text.substr(at, length);
        at += length - 1;
      }
      continue;
    }
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          AppendHex(byte, out);
        } else {
          out += c;
        }
    }
  }
  return out + "'";
}

}  // namespace RESTClient::host
