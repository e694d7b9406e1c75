// Whole-text conversions for the tests. Each one measures, converts into a
// buffer of exactly the measured size, and also tries one unit less, checking
// that the too-small buffer fails and that neither write passes its capacity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace RESTClient::platform::testing {

// Null when the measuring call fails.
std::optional<std::u16string> Decode(uint32_t codePage, std::string_view bytes);

struct AnsiEncoding {
  std::string bytes;
  int32_t usedDefaultChar;
};

std::optional<std::string> EncodeUtf8Text(std::u16string_view units);

// Code page 0; `defaultChar` may be null.
std::optional<AnsiEncoding> EncodeAnsi(std::u16string_view units,
                                       const char* defaultChar = nullptr);

// Readable bytes for failure messages: "41 C3 A9".
std::string HexBytes(std::string_view bytes);

}  // namespace RESTClient::platform::testing
