/*
 * Turns a response head and a body text from UTF-16 into the UTF-8 that is printed.
 */
#include "ResponseOutput.h"

#include "Utf8.h"

namespace RESTClient::host {

std::string FormatResponseHead(const ResponseHead& head, bool includeHeaders) {
  std::string out = "HTTP " + std::to_string(head.statusCode);
  if (!head.statusText.empty()) out += " " + Utf8FromUtf16(head.statusText);
  out += "\n";
  if (!includeHeaders) return out;
  std::u16string_view rest = head.headerBlock;
  while (!rest.empty()) {
    // The last line may lack CR LF: substr then takes the rest and the loop stops. "A: 1\r\nB: 2"
    // gives "A: 1\n" and "B: 2\n".
    const size_t end = rest.find(u"\r\n");
    out += Utf8FromUtf16(rest.substr(0, end)) + "\n";
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  return out + "\n";
}

std::string FormatBody(const char16_t* text) {
  return text != nullptr ? Utf8FromUtf16(text) : std::string();
}

}  // namespace RESTClient::host
