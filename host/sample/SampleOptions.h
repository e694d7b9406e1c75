// The command line of restclient-loopback-sample.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RESTClient::sample {

constexpr int kDefaultLifetimeSeconds = 300;
constexpr int kLongestLifetimeSeconds = 24 * 60 * 60;

struct SampleOptions {
  bool help = false;
  uint16_t port = 0;  // 0: a free port
  int lifetimeSeconds = kDefaultLifetimeSeconds;
};

// The options, or nullopt with `error` set to what is wrong.
std::optional<SampleOptions> ParseSampleOptions(const std::vector<std::string>& arguments,
                                                std::string& error);

extern const char* const kSampleUsage;

}  // namespace RESTClient::sample
