// The sample service and its HTTP listener in the test's own process, on a
// free port of 127.0.0.1, with the test settings and a clock that moves
// only when the test says.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

#include "HttpFetch.h"
#include "HttpListener.h"
#include "SampleService.h"

namespace RESTClient::sampleserver::test {

class ManualClock {
 public:
  Clock clock() {
    return [this] { return start_ + std::chrono::milliseconds(elapsed_.load()); };
  }
  void advance(std::chrono::milliseconds step) { elapsed_ += step.count(); }

 private:
  const TimePoint start_ = std::chrono::steady_clock::now();
  std::atomic<int64_t> elapsed_{0};
};

class InProcessServer {
 public:
  explicit InProcessServer(const std::string& settingsPath = SAMPLE_TEST_SETTINGS);

  std::string url(std::string_view pathAndQuery) const;
  void advanceClock(std::chrono::milliseconds step) { clock_.advance(step); }
  ServerStats stats() const { return service_.stats(); }

  // Requests to this server.
  Fetched get(std::string_view path, std::vector<HeaderField> headers = {}) const;
  Fetched send(std::string method, std::string_view path, std::string body,
               std::vector<HeaderField> headers = {}) const;

 private:
  ManualClock clock_;
  SampleService service_;
  HttpListener listener_;
  uint16_t port_ = 0;
};

// "Basic " and base64 of the form-encoded id, ':' and form-encoded secret.
std::string BasicCredentials(std::string_view id, std::string_view secret);
std::string FormEncode(std::string_view text);

// A token from the server's client_credentials grant for a client of the
// test settings; empty when none was handed out.
std::string ClientToken(const InProcessServer& server, std::string_view id, std::string_view secret,
                        std::string_view scope = {});

// The JSON of "application/json" UTF-8 text for comparisons.
Json ParsedJson(std::string_view text);

}  // namespace RESTClient::sampleserver::test
