// UTF-8 that the JSON parser has already validated, as UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::gridlet {

// Converts `utf8` into `scratch` (grown as needed, never shrunk, so one
// buffer serves a whole import) and returns the converted units. The input
// must be valid UTF-8.
std::u16string_view ConvertUtf8ToUtf16(std::string_view utf8, std::u16string& scratch);

}  // namespace RESTClient::gridlet
