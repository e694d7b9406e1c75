/*
 * Checks and formats numeric IP addresses. inet_pton accepts no host names, so nothing here causes
 * a DNS lookup.
 */
#include "ListenAddress.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

namespace RESTClient::sampleserver {

bool IsAddressLiteral(const std::string& text) {
  // The larger of the two address types, so it has room for either family's result.
  in6_addr address;
  return inet_pton(AF_INET, text.c_str(), &address) == 1 ||
         inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

bool IsLoopbackAddress(const std::string& address) {
  in_addr v4;
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6;
  return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string HostAndPort(const std::string& address, uint16_t port) {
  const bool v6 = address.find(':') != std::string::npos;
  return (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

std::string ServerUrl(const std::string& address, uint16_t port) {
  return "http://" + HostAndPort(address, port);
}

}  // namespace RESTClient::sampleserver
