/*
 * Forwards both conversions to the text library, so callers of Utf8.h need not include its decoder
 * and encoder.
 */
#include "Utf8.h"

#include "text/Utf8Decode.h"
#include "text/Utf8Encode.h"

namespace RESTClient::host {

std::optional<std::u16string> Utf16FromUtf8(std::string_view utf8) {
  return text::Utf16FromWellFormedUtf8(utf8);
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  return text::Utf8FromUtf16(utf16);
}

}  // namespace RESTClient::host
