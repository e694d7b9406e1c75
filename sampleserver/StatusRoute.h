// /status/{code}, any method: an answer with the status asked for, 200 to
// 599, for clients to try their handling of each. The body is an error
// answer, {"error": "status_CODE", ...}, except for 204, 205 and 304, which
// have none; 401 carries the bearer challenge. Any other code is 400.
#pragma once

#include <string_view>

#include "HttpMessage.h"

namespace RESTClient::sampleserver {

inline constexpr std::string_view kStatusPath = "/status";

// True for /status and everything below it.
bool IsStatusPath(std::string_view path);
Response AnswerStatus(const Request& request);

}  // namespace RESTClient::sampleserver
