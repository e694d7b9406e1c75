// A scriptable HTTP/1.1 server on 127.0.0.1 for the integration tests, on
// plain sockets (LoopbackSocket.h: POSIX or Winsock).
//
// It records every request exactly as it arrived (request line, header lines
// in order with their raw names, body bytes after de-chunking) and answers
// each one with, in this order of precedence: the next response of the
// queue (enqueue), the handler's answer (setHandler), or the default
// response (setDefaultResponse; 200 "OK" with an empty body at first).
// Responses are written exactly as scripted; only Content-Length is added
// (see ScriptedResponse). Connections are kept alive as HTTP/1.1 allows
// (until "Connection: close", HTTP/1.0 or a script says otherwise). A request
// with "Expect: 100-continue" gets "100 Continue" before its body is read. A
// TLS handshake (a client speaking https to it) gets a plain 400 and the
// connection is closed, so that such a client fails at once.
//
//   LoopbackServer server;                       // listening on a free port
//   server.enqueue(ScriptedResponse::Text(404, "missing"));
//   // ... send a GET to server.url("/a") ...
//   EXPECT_EQ(server.last().method, "GET");
//   EXPECT_EQ(server.last().target, "/a");
//
// The destructor stops the server and joins its threads; it never waits for
// a scripted delay to end.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/LoopbackSocket.h"

namespace RESTClient::test {

struct HeaderField {
  std::string name;   // raw, as written before the colon
  std::string value;  // without the blanks around it

  bool operator==(const HeaderField&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const HeaderField& field) {
    return out << '"' << field.name << ": " << field.value << '"';
  }
};

struct RecordedRequest {
  std::string method;
  std::string target;                // the request target as on the request line
  std::string version;               // e.g. "HTTP/1.1"
  std::vector<HeaderField> headers;  // every header line, in order
  std::string head;  // request line and header lines exactly as received, final CR LF included
  std::string body;  // the body bytes (de-chunked when sent chunked)
  bool chunked = false;
  uint32_t connection = 0;  // number of the connection it came on, from 1

  // The target without its query.
  std::string path() const;
  // The first value of the header (ASCII case-insensitive), or nullopt.
  std::optional<std::string> header(std::string_view name) const;
  // How many header lines have that name (ASCII case-insensitive).
  size_t headerCount(std::string_view name) const;
  // The header names in the order sent.
  std::vector<std::string> headerNames() const;
};

struct ScriptedResponse {
  int status = 200;
  std::string reason = "OK";         // empty: the status line ends after the code
  std::vector<HeaderField> headers;  // written exactly, in this order
  std::string body;
  // Content-Length: body size is added unless a header of that name is
  // scripted, `omitContentLength` or `chunked` is set, or the status is
  // 1xx, 204 or 304. Without Content-Length and chunked, the connection is
  // closed after the body.
  bool omitContentLength = false;
  bool chunked = false;  // body in chunks; adds "Transfer-Encoding: chunked" unless scripted
  std::chrono::milliseconds delay{0};  // wait before answering
  bool closeWithoutAnswer = false;     // close the connection instead of answering
  bool closeAfterAnswer = false;       // close the connection after answering
  // When not empty, written verbatim instead of everything above but the
  // delay (for malformed or unusual answers); the connection stays open.
  std::string raw;

  static ScriptedResponse Text(int status, std::string body,
                               std::string contentType = "text/plain");
  static ScriptedResponse Redirect(int status, std::string location);
  // A response with the usual reason phrase of the status (e.g. "Not Found").
  static ScriptedResponse Status(int status);
};

// The usual reason phrase of a status code; empty when unknown.
std::string_view ReasonPhrase(int status);

class ConnectionReader;

class LoopbackServer {
 public:
  using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

  // Listens on 127.0.0.1 on a free port; throws std::runtime_error on failure.
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  uint16_t port() const noexcept { return port_; }
  // "http://127.0.0.1:PORT" followed by `path` (a '/' is put in front when
  // `path` does not start with one).
  std::string url(std::string_view path = "/") const;

  void setDefaultResponse(ScriptedResponse response);
  void enqueue(ScriptedResponse response);
  void setHandler(Handler handler);
  // Whether every request is kept for requests() (the default). Off, only
  // the last one is: a long-running server then holds no more memory as the
  // requests come.
  void setKeepsEveryRequest(bool keep);

  // Every request kept (see setKeepsEveryRequest).
  std::vector<RecordedRequest> requests() const;
  // The last request; an empty RecordedRequest when none came yet.
  RecordedRequest last() const;
  // Requests received, kept or not.
  size_t requestCount() const;
  // True as soon as `count` requests have come, false after `timeout`.
  bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
  // Connections accepted so far.
  uint32_t connectionsAccepted() const noexcept { return connections_.load(); }

  // Stops listening, closes every connection and joins every thread.
  // Called by the destructor; calling it again does nothing.
  void stop();

 private:
  void acceptLoop();
  void serve(SocketHandle socket, uint32_t connection);
  // Reads and answers one request; false when the connection is to end.
  bool serveOne(ConnectionReader& reader, SocketHandle socket, uint32_t connection);
  ScriptedResponse answerFor(const RecordedRequest& request);
  bool waitUnlessStopping(std::chrono::milliseconds delay);

  SocketHandle listenSocket_ = kNoSocket;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> connections_{0};
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::thread> connectionThreads_;
  std::vector<SocketHandle> openSockets_;
  std::vector<RecordedRequest> requests_;
  bool keepsEveryRequest_ = true;
  size_t requestTotal_ = 0;
  std::deque<ScriptedResponse> queue_;
  Handler handler_;
  ScriptedResponse defaultResponse_;
};

}  // namespace RESTClient::test
