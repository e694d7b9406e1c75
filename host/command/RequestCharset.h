// The charset that a Content-Type request header names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RESTClient::host {

// The charset of a Content-Type header, read as the module reads it (see
// RequestCharset.cpp), in lower case and unquoted; nullopt for another
// header, or a Content-Type that names none or an empty one.
std::optional<std::string> ContentTypeCharset(std::u16string_view name, std::u16string_view value);

// "utf-8" or "utf8" (lower case, as ContentTypeCharset gives it).
bool IsUtf8CharsetName(std::string_view charset);

}  // namespace RESTClient::host
