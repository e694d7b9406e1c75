/*
 * Wraps the shared converters, fixing refusal as the answer to ill-formed UTF-16.
 */
#include "Utf8Text.h"

#include "text/Utf8Decode.h"
#include "text/Utf8Encode.h"

namespace RESTClient::oauth {

bool Utf16ToUtf8(std::u16string_view text, std::string& out) {
  out.clear();
  // Exact for ASCII; other text needs more bytes and grows the string.
  out.reserve(text.size());
  return text::AppendUtf8FromUtf16(text, text::IllFormed::kRefuse, out);
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  return text::Utf16FromUtf8(bytes);
}

}  // namespace RESTClient::oauth
