// The server of the soak: the tests' loopback server on 127.0.0.1 (a free
// port), keeping only its last request so that it holds no more memory as
// the requests come, with one answer for each path of the mix:
//   /text      plain text             /echo      the request body back, in its Content-Type
//   /gzip      gzip-coded JSON        /latin1    ISO-8859-1 text
//   /sjis      Shift_JIS text         /headers   twenty header lines
//   /item      204, no body           /rows      three rows of JSON
//   /utf16     UTF-16LE with a byte order mark, no charset named
// It stops by itself after `lifetime`, so a run that hangs cannot keep it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "support/LoopbackServer.h"

namespace RESTClient::bench {

inline constexpr char kSoakRows[] =
    R"([{"id":1,"name":"desk","price":120.5},{"id":2,"name":"lamp","price":35},)"
    R"({"id":3,"name":"chair","price":null}])";

class SoakServer {
 public:
  explicit SoakServer(std::chrono::seconds lifetime);
  ~SoakServer();
  SoakServer(const SoakServer&) = delete;
  SoakServer& operator=(const SoakServer&) = delete;

  std::string url(std::string_view path) const { return server_.url(path); }
  size_t answered() const { return server_.requestCount(); }

 private:
  test::ScriptedResponse Answer(const test::RecordedRequest& request) const;

  std::string gzipJson_;
  test::LoopbackServer server_;
  std::mutex mutex_;
  std::condition_variable ending_;
  bool ended_ = false;
  std::thread watchdog_;
};

}  // namespace RESTClient::bench
