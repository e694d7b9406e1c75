/*
 * Turns a response's status, header block and decoded text from UTF-16 into the UTF-8 strings that
 * are printed.
 */
#include "ResponseOutput.h"

#include "Utf8.h"

namespace RESTClient::host {

std::string FormatStatusLine(const ResponseHead& head) {
  std::string line = std::to_string(head.statusCode);
  if (!head.statusText.empty()) line += " " + Utf8FromUtf16(head.statusText);
  return line;
}

std::string FormatResponseHead(const ResponseHead& head) {
  std::string out = "HTTP " + FormatStatusLine(head) + "\n";
  std::u16string_view rest = head.headerBlock;
  while (!rest.empty()) {
    const size_t end = rest.find(u"\r\n");
    // Without another CR LF, substr(0, npos) takes the whole rest, so "A: 1\r\nB: 2" gives two
    // lines; a closing CR LF leaves the rest empty and adds no third.
    out += Utf8FromUtf16(rest.substr(0, end)) + "\n";
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  return out + "\n";
}

std::string FormatBody(const char16_t* text) {
  if (text == nullptr) return std::string();
  std::u16string_view body(text);
  if (body.starts_with(u'\uFEFF')) body.remove_prefix(1);
  return Utf8FromUtf16(body);
}

}  // namespace RESTClient::host
