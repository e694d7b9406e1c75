// The Windows code page that a charset name stands for, for the conversion
// between named charsets on Windows: the names and aliases that IANA
// registers and GNU libiconv knows, and the WHATWG labels that mean the same
// charset. Names compare without regard to ASCII case; "//IGNORE" and
// "//TRANSLIT" after a name are disregarded. The Unicode forms (UTF-8,
// UTF-16, UTF-32, UCS-2, UCS-4) are not here: the layer converts them itself
// (UnicodeForm.h).
//
// Where a name means something narrower in GNU libiconv than the code page
// that carries it, the code page is a superset (Shift_JIS and Windows-31J
// are both 932, GB2312 and GBK both 936, EUC-KR and CP949 both 949): text in
// the narrower charset decodes as it does there. Charsets that no Windows
// code page carries (ISO-8859-10, -11, -14 and -16, the raw 94x94 sets such
// as GB_2312-80 or KSC_5601) have no entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace RESTClient::platform {

// EUC-JP has no code page of its own that MultiByteToWideChar knows; it is
// converted through this one (JIS X 0208 and 0212), whose JIS X 0212
// characters take another form than EUC-JP's (SystemCharsetWin32.cpp).
inline constexpr uint32_t kCodePageJisX0208And0212 = 20932;

// Null for a name that no code page answers to.
std::optional<uint32_t> FindCodePageOfCharset(std::string_view name) noexcept;

}  // namespace RESTClient::platform
