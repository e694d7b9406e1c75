// JSON responses: every body of the sample server is a JSON document, UTF-8
// unless a charset variant was asked for.
#pragma once

#include <string_view>
#include <vector>

#include "HttpMessage.h"
#include "Item.h"

namespace RESTClient::sampleserver {

inline constexpr std::string_view kJsonUtf8 = "application/json; charset=utf-8";

// The compact text of `document` and a newline.
std::string JsonText(const Json& document);
Response JsonResponse(int status, const Json& document);
// {"error": ..., "error_description": ...}
Response ErrorResponse(int status, std::string_view error, std::string_view description);
// 400 unsupported_charset, naming the charsets that may be asked for.
Response UnsupportedCharset(const std::vector<std::string_view>& known);

}  // namespace RESTClient::sampleserver
