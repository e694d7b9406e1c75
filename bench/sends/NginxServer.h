// nginx as the send benchmark's server, when the machine has it: one
// process of its own (no daemon, no master), a private configuration and
// prefix in a temporary folder, 127.0.0.1 on a free port, no access log but
// the token endpoint's (so that a run can tell how often the token was
// asked for). It runs on the CPU it is given, ends with this object, when
// its lifetime has passed, and when the process that started it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace RESTClient::bench {

struct FixedAnswer {
  std::string path;         // the exact request target, e.g. "/items/42"
  std::string contentType;  // sent as Content-Type
  std::string body;
};

class NginxServer {
 public:
  // Null, with the reason in `why`, when no nginx is found or it does not
  // come up. `cpu`: where it runs (nullopt: where the caller may run).
  static std::unique_ptr<NginxServer> Start(const std::vector<FixedAnswer>& answers,
                                            std::string_view tokenPath, std::optional<int> cpu,
                                            std::chrono::seconds lifetime, std::string& why);
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  std::string url(std::string_view path) const;
  // Requests the token endpoint has answered so far.
  size_t tokenRequests() const;
  // Connections accepted so far, from nginx's own counter (neither the probe
  // of the start nor the request that reads it counted); nullopt when unknown.
  std::optional<size_t> connectionsAccepted() const;

 private:
  NginxServer(std::string folder, int port, pid_t pid, std::chrono::seconds lifetime);
  void Stop();

  const std::string folder_;
  const int port_;
  const pid_t pid_;

  std::mutex mutex_;
  std::condition_variable ending_;
  bool ended_ = false;
  std::thread watchdog_;
};

}  // namespace RESTClient::bench
