// Conversions between the UTF-8 of the command line and the UTF-16 that the
// module takes and gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RESTClient::host {

// The UTF-16 form of well-formed UTF-8; nullopt for anything else (a stray
// or missing continuation byte, an overlong form, a surrogate, a code point
// above U+10FFFF), so that no argument is sent other than it was written.
std::optional<std::u16string> Utf16FromUtf8(std::string_view utf8);

// The UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);

}  // namespace RESTClient::host
