// The HTTP side of the sample server: cpp-httplib on one address, every
// request of any route and method handed to one handler. The only file that
// sees the HTTP library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "HttpMessage.h"

namespace RESTClient::sampleserver {

class HttpListener {
 public:
  using Handler = std::function<Response(const Request&)>;
  // One line per answered request: method, path and status, never a header
  // or a body.
  using RequestLog = std::function<void(const std::string& line)>;

  explicit HttpListener(Handler handler, RequestLog log = nullptr);
  ~HttpListener();  // stops
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  // Listens on address:port (0: a free port) and serves on threads of its
  // own; the port listened on. Throws std::runtime_error when the port
  // cannot be had.
  uint16_t start(const std::string& address, uint16_t port);
  // Stops listening and waits for the threads to end.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace RESTClient::sampleserver
