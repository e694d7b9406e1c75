// What the sample server's two listeners (cpp-httplib in the Linux build,
// Winsock in the Windows build) hold to alike, whatever carries the bytes:
// the bounds of a connection and of a request, and the log line of an
// answered request.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace RESTClient::sampleserver {

// A request body beyond it is answered 413.
inline constexpr size_t kLongestBody = 1 << 20;
// Short, so that stopping does not wait long for idle connections.
inline constexpr std::chrono::seconds kKeepAliveIdle{1};
inline constexpr int kRequestsPerConnection = 5;

// "METHOD PATH STATUS", the path's control characters shown as '?': never a
// header, a query or a body.
std::string RequestLogLine(std::string_view method, std::string_view path, int status);

}  // namespace RESTClient::sampleserver
