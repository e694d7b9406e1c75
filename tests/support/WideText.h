// Conversions and printing of the module's texts in tests.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "restclient/WideString.h"
#include "text/Utf8Encode.h"

namespace RESTClient {

namespace test {

// UTF-16 to UTF-8 for messages; unpaired surrogates become U+FFFD.
inline std::string ToUtf8(std::u16string_view text) {
  return text::Utf8FromUtf16(text);
}

// ASCII to UTF-16 (URLs, header names).
inline std::u16string FromAscii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace test

// Lets gtest print a WideString as text, with CR and LF made visible.
inline void PrintTo(const WideString& text, std::ostream* out) {
  std::string shown;
  for (char c : test::ToUtf8(std::u16string_view(text.data(), text.size()))) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  *out << "u\"" << shown << '"';
}

}  // namespace RESTClient
