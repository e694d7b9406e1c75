// ASCII case for the names of the protocol (header fields, parameters,
// charsets, codings), whose letters beyond ASCII never fold.
#pragma once

#include <string_view>

namespace RESTClient {

inline char16_t UpperAscii(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

inline bool EqualsIgnoringAsciiCase(std::u16string_view left, std::u16string_view right) {
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (UpperAscii(left[i]) != UpperAscii(right[i])) return false;
  }
  return true;
}

}  // namespace RESTClient
