// application/x-www-form-urlencoded, as the token endpoint reads it
// (RFC 6749 Appendix B): '+' is a space, %XX a byte.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace RESTClient::sampleserver {

using FormFields = std::map<std::string, std::string, std::less<>>;

// Nothing for a '%' without two hex digits after it.
std::optional<std::string> FormDecode(std::string_view text);

// The fields of a body, or nothing with `problem` set: a broken escape, or
// a name given twice (RFC 6749 3.2 allows each parameter once). Empty
// pieces between '&' are skipped; a piece without '=' has the empty value.
std::optional<FormFields> ParseForm(std::string_view body, std::string& problem);

}  // namespace RESTClient::sampleserver
