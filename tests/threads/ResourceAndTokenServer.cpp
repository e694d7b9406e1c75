/*
 * Answers each request by its path, through a handler the constructor installs on the loopback
 * server. Tokens handed out by the token path are remembered, and the items path accepts only
 * those. One mutex guards the issued set and both counters, which the test reads through the
 * accessors.
 */
#include "ResourceAndTokenServer.h"

#include "support/GzipMaker.h"

namespace RESTClient::test {

// The literal is split because the e would otherwise extend the hex escape before it.
ResourceAndTokenServer::ResourceAndTokenServer()
    : greeting_(Gzip("Gr\xFC\xDF"
                     "e")) {
  server_.setHandler([this](const RecordedRequest& request) { return Answer(request); });
}

int ResourceAndTokenServer::tokenExchanges() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exchanges_;
}

int ResourceAndTokenServer::refusals() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return refusals_;
}

ScriptedResponse ResourceAndTokenServer::Answer(const RecordedRequest& request) {
  const std::string path = request.path();
  if (path == "/token" && request.method == "POST") {
    // Numbering and recording share one lock, so tokens are unique and already known when a client
    // receives them.
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string token = "tok-" + std::to_string(++exchanges_);
    issued_.insert(token);
    return ScriptedResponse::Text(
        200, R"({"access_token":")" + token + R"(","token_type":"Bearer","expires_in":3600})",
        "application/json");
  }
  if (path == "/items") {
    const std::string authorization = request.header("Authorization").value_or("");
    std::lock_guard<std::mutex> lock(mutex_);
    // "Bearer " is seven characters, so "Bearer tok-3" is looked up as "tok-3". A missing header
    // reads as empty and counts as a refusal.
    if (authorization.rfind("Bearer ", 0) == 0 && issued_.count(authorization.substr(7)) == 1) {
      return ScriptedResponse::Text(200, kItemsJson, "application/json; charset=utf-8");
    }
    ++refusals_;
    return ScriptedResponse::Text(401, R"({"error":"invalid_token"})", "application/json");
  }
  if (path == "/echo") {
    return ScriptedResponse::Text(200, request.body,
                                  request.header("Content-Type").value_or("text/plain"));
  }
  if (path == "/greeting") {
    ScriptedResponse response =
        ScriptedResponse::Text(200, greeting_, "text/plain; charset=ISO-8859-1");
    response.headers.push_back({"Content-Encoding", "gzip"});
    return response;
  }
  return ScriptedResponse::Status(404);
}

}  // namespace RESTClient::test
