#include "HttpListener.h"

#include "ListenAddress.h"
#include "ListenerRules.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace RESTClient::sampleserver {

namespace {

// Any path: ECMAScript's '.' would not match a decoded line break.
constexpr const char* kAnyPath = R"([\s\S]*)";

// The library's notes on the connection, kept among the headers but never
// sent by the client.
constexpr std::string_view kConnectionNotes[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR",
                                                 "LOCAL_PORT"};

bool IsConnectionNote(std::string_view name) {
  return std::ranges::any_of(kConnectionNotes,
                             [&](std::string_view note) { return EqualsIgnoringCase(name, note); });
}

Request FromLibrary(const httplib::Request& from) {
  Request request;
  request.method = from.method;
  request.path = from.path;
  for (const auto& [name, value] : from.params) request.query.emplace_back(name, value);
  if (const size_t mark = from.target.find('?'); mark != std::string::npos) {
    request.rawQuery = from.target.substr(mark + 1);
  }
  for (const auto& [name, value] : from.headers) {
    if (!IsConnectionNote(name)) request.headers.push_back({name, value});
  }
  request.body = from.body;
  return request;
}

void ToLibrary(const Response& from, httplib::Response& to) {
  to.status = from.status;
  // A body handed over as `body` the library codes itself when it is text/*
  // (gzip or brotli, for any Accept-Encoding naming them); one from a
  // provider it sends as it is. The server codes its bodies itself
  // (ContentCoding.h).
  if (!from.body.empty()) {
    auto body = std::make_shared<const std::string>(from.body);
    to.set_content_provider(body->size(), "",
                            [body](size_t offset, size_t length, httplib::DataSink& sink) {
                              return sink.write(body->data() + offset, length);
                            });
    to.headers.erase("Content-Type");  // the provider's; the response's own follows
  }
  for (const HeaderField& field : from.headers) to.headers.emplace(field.name, field.value);
}

}  // namespace

struct HttpListener::State {
  Handler handler;
  RequestLog log;
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> finished{false};
};

HttpListener::HttpListener(Handler handler, RequestLog log) : state_(std::make_unique<State>()) {
  state_->handler = std::move(handler);
  state_->log = std::move(log);
}

HttpListener::~HttpListener() {
  stop();
}

uint16_t HttpListener::start(const std::string& address, uint16_t port) {
  State& state = *state_;
  httplib::Server& server = state.server;
  const auto serve = [&state](const httplib::Request& request, httplib::Response& response) {
    ToLibrary(state.handler(FromLibrary(request)), response);
  };
  server.Get(kAnyPath, serve);
  server.Post(kAnyPath, serve);
  server.Put(kAnyPath, serve);
  server.Patch(kAnyPath, serve);
  server.Delete(kAnyPath, serve);
  server.Options(kAnyPath, serve);
  server.set_payload_max_length(kLongestBody);
  server.set_keep_alive_timeout(kKeepAliveIdle.count());
  server.set_keep_alive_max_count(static_cast<size_t>(kRequestsPerConnection));
  // A port in use stays its listener's: SO_REUSEADDR alone on POSIX (the
  // library's default SO_REUSEPORT would let a second server take it), and
  // SO_EXCLUSIVEADDRUSE on Windows, where SO_REUSEADDR would.
  server.set_socket_options([](socket_t socket) {
    const int yes = 1;
#if defined(_WIN32)
    const int option = SO_EXCLUSIVEADDRUSE;
#else
    const int option = SO_REUSEADDR;
#endif
    setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&yes), sizeof yes);
  });
  if (state.log) {
    server.set_logger([&state](const httplib::Request& request, const httplib::Response& response) {
      state.log(RequestLogLine(request.method, request.path, response.status));
    });
  }
  int bound = port;
  if (port == 0) {
    bound = server.bind_to_any_port(address);
  } else if (!server.bind_to_port(address, port)) {
    bound = -1;
  }
  if (bound <= 0) {
    throw std::runtime_error("cannot listen on " + HostAndPort(address, port));
  }
  state.thread = std::thread([&state] {
    state.server.listen_after_bind();
    state.finished = true;
  });
  // stop() before the accept loop runs would be lost; wait for it to start.
  while (!server.is_running() && !state.finished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return static_cast<uint16_t>(bound);
}

void HttpListener::stop() {
  if (!state_->thread.joinable()) return;
  state_->server.stop();
  state_->thread.join();
}

}  // namespace RESTClient::sampleserver
