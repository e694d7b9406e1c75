// The IPv4 socket address of a loopback address and port, for both socket
// backends (LoopbackSocketPosix.cpp, LoopbackSocketWin32.cpp): the system's
// headers declare the same structure and functions for it.
#pragma once

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

#include <cstdint>
#include <optional>

namespace RESTClient::test {

// `address` ("127.0.0.1") at `port`; nothing when it is no IPv4 address in
// 127.0.0.0/8, so that a test's connection never leaves the machine.
inline std::optional<sockaddr_in> LoopbackAddress(const char* address, uint16_t port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(port);
  if (inet_pton(AF_INET, address, &socketAddress.sin_addr) != 1 ||
      (ntohl(socketAddress.sin_addr.s_addr) >> 24) != 127) {
    return std::nullopt;
  }
  return socketAddress;
}

}  // namespace RESTClient::test
