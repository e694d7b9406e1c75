/*
 * Puts a request budget and a watchdog thread around a loopback server. The handler charges a
 * request to the budget before it looks up the path, so a 404 uses it up too.
 */
#include "BoundedServer.h"

#include <iterator>
#include <utility>

namespace RESTClient::bench {

BoundedServer::BoundedServer(std::map<std::string, test::ScriptedResponse> responses,
                             size_t requestBudget, std::chrono::seconds lifetime)
    : responses_(std::move(responses)),
      budget_(requestBudget),
      answeredPerPath_(new std::atomic<size_t>[responses_.size()]()) {
  server_.setHandler([this](const test::RecordedRequest& request) { return Answer(request); });
  watchdog_ = std::thread([this, lifetime] {
    std::unique_lock<std::mutex> lock(mutex_);
    // False means that the lifetime passed with ended_ still unset; a wake-up by the destructor
    // skips the stop here.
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

size_t BoundedServer::answeredFor(std::string_view path) const {
  const auto found = responses_.find(std::string(path));
  if (found == responses_.end()) return 0;
  // A path's counter sits at its position in the sorted map, which is const, so positions hold and
  // need no lock.
  return answeredPerPath_[static_cast<size_t>(std::distance(responses_.begin(), found))].load();
}

test::ScriptedResponse BoundedServer::Answer(const test::RecordedRequest& request) {
  // fetch_add returns the count before this request: a budget of 2 lets 0 and 1 through and
  // refuses the third.
  if (answered_.fetch_add(1) >= budget_) {
    test::ScriptedResponse refusal;
    refusal.closeWithoutAnswer = true;
    return refusal;
  }
  const auto found = responses_.find(request.target);
  if (found == responses_.end()) return test::ScriptedResponse::Status(404);
  answeredPerPath_[static_cast<size_t>(std::distance(responses_.begin(), found))]++;
  return found->second;
}

}  // namespace RESTClient::bench
