// What restclient prints of a response, as UTF-8: with -i the status line,
// the header lines and an empty line, then the body text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace RESTClient::host {

struct ResponseHead {
  int32_t statusCode = 0;
  std::u16string statusText;   // empty when the status line has none
  std::u16string headerBlock;  // "Name: value" lines joined by CR LF
};

// "404 Not Found", or "404" when the status line has no text.
std::string FormatStatusLine(const ResponseHead& head);

// What -i prints before the body: "HTTP 404 Not Found\n", every header
// line ended by "\n", and one empty line.
std::string FormatResponseHead(const ResponseHead& head);

// The body text as UTF-8, without a byte order mark at its start (U+FEFF,
// which a decoding by encoding number or by detection keeps); empty for
// null.
std::string FormatBody(const char16_t* text);

}  // namespace RESTClient::host
