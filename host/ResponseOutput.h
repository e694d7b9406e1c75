// What restclient prints of a response, as UTF-8: the status line, with -i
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

// "HTTP 404 Not Found\n", and with `includeHeaders` every header line
// ended by "\n" and one empty line.
std::string FormatResponseHead(const ResponseHead& head, bool includeHeaders);

// The body text as UTF-8, unchanged otherwise; empty for null.
std::string FormatBody(const char16_t* text);

}  // namespace RESTClient::host
