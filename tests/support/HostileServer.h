// A hostile HTTP peer on 127.0.0.1 for the fault tests: raw TCP on plain
// sockets (LoopbackSocket.h: POSIX or Winsock), answering each request with a
// script of raw steps instead of a well-formed response.
//
// Each connection reads a request head (and a Content-Length body), then
// plays the next script of the queue (any connection), or the default
// answer `kFineAnswer` when the queue is empty, and reads the next request
// on the same connection unless a step ended it. Steps write raw bytes,
// drip them, pause, stream a pattern without end, stay silent, close, or
// reset the connection (RST).
//
//   HostileServer server;
//   server.enqueue(AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length:
//   9\r\n\r\nhal").reset());
//   // ... a GET of server.url("/") fails, a second one gets "fine" ...
//
// Every step that waits gives up when the peer closes or the server stops;
// the destructor stops the server, closes every connection and joins its
// threads, so nothing outlives the test.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/LoopbackSocket.h"

namespace RESTClient::test {

// A well-formed answer: 200, text/plain, body "fine".
inline constexpr std::string_view kFineAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\nfine";

class AnswerScript {
 public:
  enum class Kind { Write, Drip, Pause, Endless, Silent, Close, Reset };
  struct Step {
    Kind kind;
    std::string bytes;                      // Write, Drip, Endless (the repeated pattern)
    std::chrono::milliseconds interval{0};  // Drip: between two bytes; Pause: its length
  };

  // Writes `bytes` at once.
  AnswerScript& write(std::string bytes);
  // Writes `bytes` one byte at a time, `interval` before each.
  AnswerScript& drip(std::string bytes, std::chrono::milliseconds interval);
  AnswerScript& pause(std::chrono::milliseconds length);
  // Writes `pattern` over and over until the peer goes or the server stops.
  AnswerScript& endless(std::string pattern);
  // Writes nothing more and keeps the connection open until the peer goes.
  AnswerScript& silent();
  // Ends the connection in order (FIN).
  AnswerScript& close();
  // Aborts the connection (RST, SO_LINGER of 0).
  AnswerScript& reset();

  const std::vector<Step>& steps() const noexcept { return steps_; }

 private:
  std::vector<Step> steps_;
};

class HostileServer {
 public:
  // Listens on 127.0.0.1 on a free port; throws std::runtime_error on failure.
  HostileServer();
  ~HostileServer();
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  uint16_t port() const noexcept { return port_; }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string url(std::string_view path = "/") const;

  void enqueue(AnswerScript script);
  // The request heads received so far, in order, exactly as they arrived.
  std::vector<std::string> requestHeads() const;
  size_t requestCount() const;
  uint32_t connectionsAccepted() const noexcept { return connections_.load(); }
  // How many scripts have been played to their last step.
  uint32_t answersPlayed() const noexcept { return answersPlayed_.load(); }
  // Waits until `count` scripts have been played to their end, at most
  // `limit`; false when they were not.
  bool waitForAnswersPlayed(uint32_t count, std::chrono::milliseconds limit) const;

  // Stops listening, ends every connection and joins every thread; called
  // by the destructor, and does nothing when called again.
  void stop();

 private:
  void acceptLoop();
  void serve(SocketHandle socket);
  // Plays one script; false when the connection is to end.
  bool play(SocketHandle socket, const AnswerScript& script);
  bool writeAll(SocketHandle socket, std::string_view bytes);
  // Appends what arrives next; false at the end of the stream or on stop.
  bool receiveMore(SocketHandle socket, std::string& buffer);
  // Waits `length` unless the server stops or the peer goes; false then.
  bool wait(SocketHandle socket, std::chrono::milliseconds length);

  SocketHandle listenSocket_ = kNoSocket;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> connections_{0};
  std::atomic<uint32_t> answersPlayed_{0};
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  std::vector<std::thread> connectionThreads_;
  std::vector<SocketHandle> openSockets_;
  std::vector<std::string> heads_;
  std::deque<AnswerScript> queue_;
};

// A port on 127.0.0.1 where nothing listens while the object lives: bound
// (so that no other socket, not even the client's own, takes it) but not
// listening, so that every connection to it is refused.
class RefusingPort {
 public:
  RefusingPort();  // throws std::runtime_error on failure
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  uint16_t port() const noexcept { return port_; }

 private:
  uint16_t port_ = 0;  // declared before socket_, whose binding writes it
  SocketHandle socket_ = kNoSocket;
};

}  // namespace RESTClient::test
