// The loopback server of the send benchmarks: 127.0.0.1 on a free port, a
// fixed response for each path it knows (404 for any other), and limits
// that end it by itself. It answers at most `requestBudget` requests (later
// ones have their connection closed unanswered) and stops listening after
// `lifetime`, so a run that goes wrong cannot keep a server busy.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "support/LoopbackServer.h"

namespace RESTClient::bench {

class BoundedServer {
 public:
  // `responses` maps request targets ("/items/42") to their answers.
  BoundedServer(std::map<std::string, test::ScriptedResponse> responses, size_t requestBudget,
                std::chrono::seconds lifetime);
  ~BoundedServer();
  BoundedServer(const BoundedServer&) = delete;
  BoundedServer& operator=(const BoundedServer&) = delete;

  std::string url(std::string_view path) const { return server_.url(path); }
  size_t answered() const noexcept { return answered_.load(); }
  // The requests for `path` answered so far.
  size_t answeredFor(std::string_view path) const;
  uint32_t connectionsAccepted() const noexcept { return server_.connectionsAccepted(); }
  // The request line and header lines of the last request, as received.
  std::string lastRequestHead() const { return server_.last().head; }

 private:
  test::ScriptedResponse Answer(const test::RecordedRequest& request);

  test::LoopbackServer server_;
  const std::map<std::string, test::ScriptedResponse> responses_;
  const size_t budget_;
  std::atomic<size_t> answered_{0};
  // Per known path, in the order of responses_.
  std::unique_ptr<std::atomic<size_t>[]> answeredPerPath_;

  std::mutex mutex_;
  std::condition_variable ending_;
  bool ended_ = false;
  std::thread watchdog_;
};

}  // namespace RESTClient::bench
