/*
 * Answers requests by path, while a watchdog thread stops the server once its lifetime has passed,
 * unless the destructor comes first. The flag ended_, guarded by mutex_, tells the watchdog which
 * of the two happened.
 */
#include "SoakServer.h"

#include "support/GzipMaker.h"

namespace RESTClient::bench {

using test::Gzip;
using test::ScriptedResponse;

SoakServer::SoakServer(std::chrono::seconds lifetime) : gzipJson_(Gzip(kSoakRows)) {
  server_.setKeepsEveryRequest(false);
  server_.setHandler([this](const test::RecordedRequest& request) { return Answer(request); });
  watchdog_ = std::thread([this, lifetime] {
    std::unique_lock<std::mutex> lock(mutex_);
    // False only when the time ran out with ended_ still unset; a spurious wake-up just resumes
    // the wait.
    if (!ending_.wait_for(lock, lifetime, [this] { return ended_; })) server_.stop();
  });
}

SoakServer::~SoakServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the change cannot slip between the watchdog's test and its wait.
    ended_ = true;
  }
  ending_.notify_all();
  // Joining first means the two stop calls never overlap.
  watchdog_.join();
  server_.stop();
}

ScriptedResponse SoakServer::Answer(const test::RecordedRequest& request) const {
  const std::string path = request.path();
  if (path == "/text") return ScriptedResponse::Text(200, "hello, soak");
  if (path == "/echo") {
    // Returning the request's own type lets the client decode with the charset it encoded in.
    return ScriptedResponse::Text(200, request.body,
                                  request.header("Content-Type").value_or("text/plain"));
  }
  if (path == "/gzip") {
    ScriptedResponse response =
        ScriptedResponse::Text(200, gzipJson_, "application/json; charset=utf-8");
    response.headers.push_back({"Content-Encoding", "gzip"});
    return response;
  }
  if (path == "/latin1") {
    return ScriptedResponse::Text(200, "caf\xE9 cr\xE8me", "text/plain; charset=ISO-8859-1");
  }
  if (path == "/sjis") {
    return ScriptedResponse::Text(200, "\x93\xFA\x96\x7B\x8C\xEA", "text/plain; charset=Shift_JIS");
  }
  if (path == "/headers") {
    ScriptedResponse response = ScriptedResponse::Text(200, "with headers");
    for (int i = 0; i < 20; ++i) {
      response.headers.push_back({"X-Field-" + std::to_string(i), "value " + std::to_string(i)});
    }
    return response;
  }
  if (path == "/item") return ScriptedResponse::Status(204);
  if (path == "/rows") return ScriptedResponse::Text(200, kSoakRows, "application/json");
  if (path == "/utf16") {
    // The explicit length of 6 keeps the zero bytes; without it the string would end after the o.
    return ScriptedResponse::Text(200, std::string("\xFF\xFEo\0k\0", 6), "text/plain");
  }
  return ScriptedResponse::Status(404);
}

}  // namespace RESTClient::bench
