// The address the sample server listens on: checked, and written into the
// URL that its first line of output gives.
#pragma once

#include <cstdint>
#include <string>

namespace RESTClient::sampleserver {

// An IPv4 or IPv6 address written as numbers ("127.0.0.1", "::1").
bool IsAddressLiteral(const std::string& text);

// True for 127.0.0.0/8 and ::1.
bool IsLoopbackAddress(const std::string& address);

// "127.0.0.1:8080", with an IPv6 address in brackets: "[::1]:8080".
std::string HostAndPort(const std::string& address, uint16_t port);

// "http://" and HostAndPort.
std::string ServerUrl(const std::string& address, uint16_t port);

}  // namespace RESTClient::sampleserver
