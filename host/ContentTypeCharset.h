// The charset that a Content-Type request header names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RESTClient::host {

// The charset parameter of a Content-Type header, in lower case and
// without quotes; nullopt for another header or a Content-Type without one.
std::optional<std::string> ContentTypeCharset(std::u16string_view name, std::u16string_view value);

// "utf-8" or "utf8" (lower case, as ContentTypeCharset gives it).
bool IsUtf8CharsetName(std::string_view charset);

}  // namespace RESTClient::host
