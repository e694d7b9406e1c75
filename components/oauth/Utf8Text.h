// Conversions between the UTF-16 texts of the interfaces and the UTF-8 that
// goes over the wire (form bodies, headers, JSON answers).
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::oauth {

// False when `text` holds an unpaired surrogate: a credential is never sent
// altered. May throw std::bad_alloc.
bool Utf16ToUtf8(std::u16string_view text, std::string& out);

// Each maximal subpart of an ill-formed sequence becomes U+FFFD (the
// texts given are well-formed: TopLevelJson checks them). May throw
// std::bad_alloc.
std::u16string Utf8ToUtf16(std::string_view bytes);

}  // namespace RESTClient::oauth
