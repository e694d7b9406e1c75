#include "ElapsedIndicator.h"

#include <chrono>
#include <string>
#include <system_error>

#include "Terminal.h"

namespace RESTClient::host {

ElapsedIndicator::ElapsedIndicator(bool shown, std::FILE* err) : err_(err) {
  if (!shown) return;
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the request goes on without the indicator.
  }
}

ElapsedIndicator::~ElapsedIndicator() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ElapsedIndicator::run() {
  const auto start = std::chrono::steady_clock::now();
  size_t columns = 0;  // of the line shown
  std::unique_lock<std::mutex> lock(mutex_);
  for (int seconds = 1;; ++seconds) {
    if (wake_.wait_until(lock, start + std::chrono::seconds(seconds), [this] { return done_; })) {
      break;
    }
    const std::string line = "receiving\u2026 " + std::to_string(seconds) + " s";
    std::fprintf(err_, "\r%s", line.c_str());
    std::fflush(err_);
    columns = line.size() - 2;  // the ellipsis is three bytes, one column
  }
  if (columns > 0) {
    std::fprintf(err_, "\r%s\r", std::string(columns, ' ').c_str());
    std::fflush(err_);
  }
}

bool ShowsElapsedTime(bool silent) {
  return !silent && IsTerminal(stderr);
}

}  // namespace RESTClient::host
