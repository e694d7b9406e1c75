#include "BoundedServer.h"

#include <utility>

namespace RESTClient::bench {

BoundedServer::BoundedServer(std::map<std::string, test::ScriptedResponse> responses,
                             size_t requestBudget, std::chrono::seconds lifetime)
    : responses_(std::move(responses)), budget_(requestBudget) {
  server_.setHandler([this](const test::RecordedRequest& request) { return Answer(request); });
  watchdog_ = std::thread([this, lifetime] {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ending_.wait_for(lock, lifetime, [this] { return ended_; })) server_.stop();
  });
}

BoundedServer::~BoundedServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  ending_.notify_all();
  watchdog_.join();
  server_.stop();
}

test::ScriptedResponse BoundedServer::Answer(const test::RecordedRequest& request) {
  if (answered_.fetch_add(1) >= budget_) {
    test::ScriptedResponse refusal;
    refusal.closeWithoutAnswer = true;
    return refusal;
  }
  const auto found = responses_.find(request.target);
  return found != responses_.end() ? found->second : test::ScriptedResponse::Status(404);
}

}  // namespace RESTClient::bench
