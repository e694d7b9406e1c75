// The command line of restclient-sample-server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RESTClient::sampleserver {

inline constexpr int kDefaultLifetimeSeconds = 600;
inline constexpr int kLongestLifetimeSeconds = 24 * 60 * 60;

inline constexpr const char* kLoopbackAddress = "127.0.0.1";

struct ServerOptions {
  bool help = false;
  std::string address = kLoopbackAddress;   // an IPv4 or IPv6 literal
  uint16_t port = 0;                        // 0: a free port
  std::optional<std::string> settingsPath;  // nothing: the file beside the program
  int lifetimeSeconds = kDefaultLifetimeSeconds;
};

// The options, or nothing with `error` set to what is wrong.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& arguments,
                                                std::string& error);

extern const char* const kServerUsage;

}  // namespace RESTClient::sampleserver
