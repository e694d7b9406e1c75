// The listener on Winsock, for the Windows build, where the HTTP library of
// the Linux build is not to be had (its package holds the declarations only,
// its code lies in a Linux shared library). It answers as that library does
// where the routes and the tests see it: HTTP/1.1 with keep-alive (1 s idle,
// 5 requests), headers handed on in the order of their names, the path
// percent-decoded, the query decoded ('+' a space), bodies by Content-Length
// or chunked up to 1 MiB (else 413), "Expect: 100-continue" answered, a
// method other than GET, HEAD, POST, PUT, PATCH, DELETE and OPTIONS or a
// target with a second '?' answered 400, HEAD with GET's head and no body.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "HttpListener.h"
#include "HttpReasonPhrase.h"
#include "ListenAddress.h"
#include "ListenerRules.h"
#include "WireReader.h"

namespace RESTClient::sampleserver {

namespace {

constexpr size_t kLongestHeadLine = 8192;
// Checked before a field is added: the hundredth still goes in, the next one makes the request a
// 400.
constexpr size_t kMostHeaderFields = 100;
constexpr auto kReadTimeout = std::chrono::seconds(5);
// A waiting thread looks at the stop flag at least this often, so it also bounds how long stop()
// waits for an idle connection.
constexpr auto kStopPoll = std::chrono::milliseconds(50);

constexpr std::string_view kMethods[] = {"GET",   "HEAD",   "POST",   "PUT",
                                         "PATCH", "DELETE", "OPTIONS"};

// Winsock for the life of the process, from the first listener on.
void StartWinsock() {
  // A local static is initialised once even when threads race here. A failure is remembered too:
  // later calls throw without another try.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("cannot start Winsock");
}

// Whether `socket` can be read within `timeout`; false on its expiry, on a
// failure, or when `stopping` is set meanwhile.
bool WaitReadable(SOCKET socket, std::chrono::milliseconds timeout,
                  const std::atomic<bool>& stopping) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!stopping) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // select() cannot see the flag, so a long wait is cut up: one second becomes about twenty
    // slices with a look at `stopping` between them.
    const auto slice = std::min<std::chrono::microseconds>(left, kStopPoll);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval wait{0, static_cast<long>(slice.count())};
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready < 0) return false;
    if (ready > 0) return true;
  }
  return false;
}

// send() may take fewer bytes than offered, so what it took is cut off the front and the rest is
// offered again.
bool SendAll(SOCKET socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // send() counts in int, and the limit keeps the cast exact: 150,000 bytes are offered as
    // 65,536, 65,536 and 18,928 if each call takes its whole chunk.
    const int chunk = static_cast<int>(std::min<size_t>(bytes.size(), 1 << 16));
    const int sent = send(socket, bytes.data(), chunk, 0);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// One connection: its bytes read as they are needed, its answers sent.
class Connection {
 public:
  // The reader calls back through the captured `this`, so a Connection has to stay where it was
  // built. The stop flag must outlive it.
  Connection(SOCKET socket, const std::atomic<bool>& stopping)
      : socket_(socket),
        stopping_(stopping),
        reader_([this](std::string& buffer) { return fill(buffer); }, kLongestHeadLine) {}

  // Whether a byte comes within `idle` (a next request on a kept connection).
  bool awaitRequest(std::chrono::milliseconds idle) {
    // The buffer comes first: a client may send two requests in one go, and the second is then
    // already in the reader while the socket has nothing to show.
    return reader_.hasBuffered() || WaitReadable(socket_, idle, stopping_);
  }

  // A line without its "\r\n"; nullopt at the end, a time-out or one too long.
  std::optional<std::string> line() { return reader_.line(); }
  std::optional<std::string> exactly(size_t count) { return reader_.exactly(count); }

  bool send(std::string_view bytes) { return SendAll(socket_, bytes); }

 private:
  // A time-out, a stop, the peer's close and an error all give false, and the connection then ends
  // without an answer.
  bool fill(std::string& buffer) {
    if (!WaitReadable(socket_, kReadTimeout, stopping_)) return false;
    char chunk[16384];
    const int got = recv(socket_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(got));
    return true;
  }

  SOCKET socket_;
  const std::atomic<bool>& stopping_;
  WireReader reader_;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX decoded (a '%' that starts no such triple stays), '+' a space when
// `plusIsSpace`.
std::string PercentDecoded(std::string_view text, bool plusIsSpace) {
  std::string decoded;
  for (size_t at = 0; at < text.size(); ++at) {
    // Both digits must lie inside the text: "%41" gives "A", while "%4" at the end stays as it is.
    if (text[at] == '%' && at + 2 < text.size()) {
      const int high = HexValue(text[at + 1]);
      const int low = HexValue(text[at + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        // Together with the loop's own step this passes the whole triple, so decoded text is not
        // decoded again: "%2541" becomes "%41".
        at += 2;
        continue;
      }
    }
    decoded += plusIsSpace && text[at] == '+' ? ' ' : text[at];
  }
  return decoded;
}

// "a=1&&b" gives ("a", "1") and ("b", ""): empty fields are dropped, a missing '=' means an empty
// value. Order and repeated names are kept.
std::vector<std::pair<std::string, std::string>> QueryFields(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!query.empty()) {
    const size_t end = std::min(query.find('&'), query.size());
    const std::string_view field = query.substr(0, end);
    // The last field has no '&' behind it, so end + 1 would lie past the end, where
    // remove_prefix() is undefined.
    query.remove_prefix(std::min(end + 1, query.size()));
    if (field.empty()) continue;
    const size_t equals = std::min(field.find('='), field.size());
    // Split first and decoded after, so an encoded "%26" or "%3D" stays part of a name or value.
    fields.emplace_back(PercentDecoded(field.substr(0, equals), true),
                        PercentDecoded(field.substr(std::min(equals + 1, field.size())), true));
  }
  return fields;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool LessIgnoringCase(const std::string& left, const std::string& right) {
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                      [](char a, char b) {
                                        return std::tolower(static_cast<unsigned char>(a)) <
                                               std::tolower(static_cast<unsigned char>(b));
                                      });
}

// Stable, so fields of one name stay in order of arrival and Request::header() still finds the one
// sent first.
void SortByName(std::vector<HeaderField>& fields) {
  std::stable_sort(fields.begin(), fields.end(), [](const HeaderField& a, const HeaderField& b) {
    return LessIgnoringCase(a.name, b.name);
  });
}

std::optional<size_t> ContentLength(std::string_view value) {
  if (value.empty() || value.size() > 12) return std::nullopt;
  size_t length = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    length = length * 10 + static_cast<size_t>(c - '0');
  }
  return length;
}

// kRequest means read to its end. serve() answers kBadRequest with 400 and kTooLarge with 413, and
// on kClosed drops the connection without an answer.
enum class Reading { kRequest, kClosed, kBadRequest, kTooLarge };

// A chunked body, joined; kTooLarge beyond kLongestBody.
Reading ReadChunked(Connection& connection, std::string& body) {
  for (;;) {
    const std::optional<std::string> sizeLine = connection.line();
    if (!sizeLine) return Reading::kClosed;
    // A chunk extension after ';' is ignored: "1a;x=1" leaves "1a", which the loop below turns
    // into 26.
    const std::string_view digits = Trimmed(
        std::string_view(*sizeLine).substr(0, std::min(sizeLine->find(';'), sizeLine->size())));
    if (digits.empty() || digits.size() > 8) return Reading::kBadRequest;
    size_t size = 0;
    for (const char c : digits) {
      const int value = HexValue(c);
      if (value < 0) return Reading::kBadRequest;
      size = size * 16 + static_cast<size_t>(value);
    }
    // Tested on the announced size, before the data is read, so an oversized chunk is not taken
    // into memory.
    if (body.size() + size > kLongestBody) return Reading::kTooLarge;
    if (size == 0) {
      // Trailer fields up to the empty line, not kept.
      for (;;) {
        // Read though unused: on a kept connection the next request starts behind the empty line.
        const std::optional<std::string> trailer = connection.line();
        if (!trailer) return Reading::kClosed;
        if (trailer->empty()) return Reading::kRequest;
      }
    }
    const std::optional<std::string> data = connection.exactly(size + 2);
    if (!data) return Reading::kClosed;
    if (data->substr(size) != "\r\n") return Reading::kBadRequest;
    body.append(*data, 0, size);
  }
}

struct Incoming {
  Request request;
  bool http10 = false;
};

Reading ReadRequest(Connection& connection, Incoming& incoming) {
  std::optional<std::string> requestLine = connection.line();
  while (requestLine && requestLine->empty()) requestLine = connection.line();
  if (!requestLine) return Reading::kClosed;
  const size_t first = requestLine->find(' ');
  const size_t second = requestLine->find(' ', first == std::string::npos ? 0 : first + 1);
  if (first == std::string::npos || second == std::string::npos) return Reading::kBadRequest;
  Request& request = incoming.request;
  request.method = requestLine->substr(0, first);
  const std::string target = requestLine->substr(first + 1, second - first - 1);
  // Takes all that follows the second space, so "GET /a b HTTP/1.1" yields the version "b
  // HTTP/1.1" and a 400.
  const std::string version = requestLine->substr(second + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return Reading::kBadRequest;
  incoming.http10 = version == "HTTP/1.0";
  for (;;) {
    const std::optional<std::string> fieldLine = connection.line();
    if (!fieldLine) return Reading::kClosed;
    if (fieldLine->empty()) break;
    const size_t colon = fieldLine->find(':');
    if (colon == std::string::npos || colon == 0 || request.headers.size() == kMostHeaderFields) {
      return Reading::kBadRequest;
    }
    request.headers.push_back(
        {fieldLine->substr(0, colon), std::string(Trimmed(fieldLine->substr(colon + 1)))});
  }
  SortByName(request.headers);
  if (std::find(std::begin(kMethods), std::end(kMethods), request.method) == std::end(kMethods)) {
    return Reading::kBadRequest;
  }
  const size_t mark = target.find('?');
  if (mark != std::string::npos && target.find('?', mark + 1) != std::string::npos) {
    return Reading::kBadRequest;
  }
  // Cut at the '?' before decoding: "/a%20b?x=1" gives the path "/a b" and the raw query "x=1",
  // and an encoded "%3F" stays in the path.
  request.path = PercentDecoded(target.substr(0, std::min(mark, target.size())), false);
  if (mark != std::string::npos) {
    request.rawQuery = target.substr(mark + 1);
    request.query = QueryFields(request.rawQuery);
  }

  // Such a client may hold its body back until it hears this, so it has to go out before the body
  // is read.
  if (const auto expect = request.header("Expect");
      expect && EqualsIgnoringCase(*expect, "100-continue")) {
    if (!connection.send("HTTP/1.1 100 Continue\r\n\r\n")) return Reading::kClosed;
  }
  if (const auto coding = request.header("Transfer-Encoding")) {
    if (!EqualsIgnoringCase(*coding, "chunked")) return Reading::kBadRequest;
    return ReadChunked(connection, request.body);
  }
  if (const auto length = request.header("Content-Length")) {
    const std::optional<size_t> count = ContentLength(*length);
    if (!count) return Reading::kBadRequest;
    if (*count > kLongestBody) return Reading::kTooLarge;
    std::optional<std::string> body = connection.exactly(*count);
    if (!body) return Reading::kClosed;
    request.body = std::move(*body);
  }
  return Reading::kRequest;
}

bool StatusHasNoBody(int status) {
  return (status >= 100 && status < 200) || status == 204 || status == 304;
}

// bodyLength is the length GET would send, also for HEAD, where no body follows. The fields are
// copied, so the response itself stays as it was.
std::string ResponseHead(const Response& response, bool keepAlive, size_t bodyLength) {
  std::vector<HeaderField> fields = response.headers;
  if (!StatusHasNoBody(response.status)) {
    fields.push_back({"Content-Length", std::to_string(bodyLength)});
  }
  if (keepAlive) {
    fields.push_back({"Keep-Alive", "timeout=" + std::to_string(kKeepAliveIdle.count()) +
                                        ", max=" + std::to_string(kRequestsPerConnection)});
  } else {
    fields.push_back({"Connection", "close"});
  }
  SortByName(fields);
  std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " +
                     std::string(ReasonPhrase(response.status)) + "\r\n";
  for (const HeaderField& field : fields) text += field.name + ": " + field.value + "\r\n";
  text += "\r\n";
  return text;
}

Response PlainStatus(int status) {
  Response response;
  response.status = status;
  return response;
}

}  // namespace

// The acceptor alone touches `connections` while it runs, and stop() only after joining it, so the
// list needs no lock.
struct HttpListener::State {
  // Called from the connections' threads, possibly several at a time, so handler and log must both
  // stand concurrent calls.
  Handler handler;
  RequestLog log;
  SOCKET listening = INVALID_SOCKET;
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  // The connections' threads, each with the flag it sets as it ends, so
  // that the acceptor joins the ended ones as it goes.
  struct Served {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
  };
  std::list<Served> connections;

  void serve(SOCKET socket);
  void acceptLoop();
};

void HttpListener::State::serve(SOCKET socket) {
  Connection connection(socket, stopping);
  for (int served = 0; served < kRequestsPerConnection && !stopping; ++served) {
    // The first request is not held to the idle time: ReadRequest waits up to kReadTimeout for its
    // first bytes.
    if (served > 0 && !connection.awaitRequest(kKeepAliveIdle)) break;
    Incoming incoming;
    const Reading reading = ReadRequest(connection, incoming);
    if (reading == Reading::kClosed) break;
    if (reading != Reading::kRequest) {
      // After a refusal the rest of the request may still be unread and could be taken for a next
      // one, so the connection ends here.
      const Response refused = PlainStatus(reading == Reading::kTooLarge ? 413 : 400);
      connection.send(ResponseHead(refused, false, 0));
      break;
    }
    const Request& request = incoming.request;
    const auto connectionField = request.header("Connection");
    // HTTP/1.1 stays open unless told "close", HTTP/1.0 closes unless told "keep-alive".
    const bool clientCloses =
        incoming.http10 ? !(connectionField && EqualsIgnoringCase(*connectionField, "keep-alive"))
                        : connectionField && EqualsIgnoringCase(*connectionField, "close");
    // With five requests allowed, the fifth has served == 4, and 4 + 1 < 5 fails: its answer
    // already says "Connection: close".
    const bool keepAlive = !clientCloses && served + 1 < kRequestsPerConnection;
    Response response;
    // An exception leaving a thread's function ends the process, so a std::exception from the
    // handler becomes an empty 500.
    try {
      response = handler(request);
    } catch (const std::exception&) {
      response = PlainStatus(500);
    }
    const bool head = request.method == "HEAD";
    const bool bodyless = StatusHasNoBody(response.status);
    const std::string wire = ResponseHead(response, keepAlive, response.body.size()) +
                             (head || bodyless ? std::string() : response.body);
    if (log) log(RequestLogLine(request.method, request.path, response.status));
    if (!connection.send(wire) || !keepAlive) break;
  }
  shutdown(socket, SD_SEND);
  closesocket(socket);
}

void HttpListener::State::acceptLoop() {
  while (!stopping) {
    // A listening socket is readable when a connection waits, so the thread does not sit in
    // accept() where it could not see the flag.
    if (!WaitReadable(listening, kStopPoll, stopping)) continue;
    const SOCKET accepted = accept(listening, nullptr, nullptr);
    if (accepted == INVALID_SOCKET) continue;
    // A child process that inherited the handle would keep the connection open after closesocket()
    // here.
    SetHandleInformation(reinterpret_cast<HANDLE>(accepted), HANDLE_FLAG_INHERIT, 0);
    // Ended threads are joined when a new connection comes, or else in stop(). The wait is short,
    // as setting the flag is their last step.
    connections.remove_if([](Served& served) {
      if (!*served.ended) return false;
      served.thread.join();
      return true;
    });
    Served& served = connections.emplace_back();
    served.thread = std::thread([this, accepted, ended = served.ended] {
      serve(accepted);
      *ended = true;
    });
  }
}

HttpListener::HttpListener(Handler handler, RequestLog log) : state_(std::make_unique<State>()) {
  state_->handler = std::move(handler);
  state_->log = std::move(log);
}

// The threads use State through a plain pointer or reference, so they have to end before it is
// destroyed.
HttpListener::~HttpListener() {
  stop();
}

// Port 0 lets the system choose; the result is the port actually bound. Not to be called while the
// listener runs: assigning to a joinable thread ends the process.
uint16_t HttpListener::start(const std::string& address, uint16_t port) {
  StartWinsock();
  State& state = *state_;
  const auto cannotListen = [&] {
    return std::runtime_error("cannot listen on " + HostAndPort(address, port));
  };
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
  addrinfo* found = nullptr;
  if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    throw cannotListen();
  }
  const SOCKET listening = WSASocketW(found->ai_family, found->ai_socktype, found->ai_protocol,
                                      nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  // A port in use stays its listener's.
  const int yes = 1;
  // The order counts: the option has to be set before bind(), and the && stops at the first step
  // that fails.
  const bool bound = listening != INVALID_SOCKET &&
                     setsockopt(listening, SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                                reinterpret_cast<const char*>(&yes), sizeof yes) == 0 &&
                     bind(listening, found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0 &&
                     listen(listening, SOMAXCONN) == 0;
  freeaddrinfo(found);
  sockaddr_storage local{};
  int localLength = sizeof local;
  if (!bound || getsockname(listening, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) {
    if (listening != INVALID_SOCKET) closesocket(listening);
    throw cannotListen();
  }
  const uint16_t boundPort =
      ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                        : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
  // Set before the thread starts, which reads it without a lock.
  state.listening = listening;
  state.acceptor = std::thread([&state] { state.acceptLoop(); });
  return boundPort;
}

// Waits for running handlers to finish, so it must not be called from a handler or the log, whose
// thread would join itself.
void HttpListener::stop() {
  State& state = *state_;
  // Makes a stop before any start, and a second stop, do nothing; the destructor relies on this.
  if (!state.acceptor.joinable()) return;
  state.stopping = true;
  state.acceptor.join();
  closesocket(state.listening);
  state.listening = INVALID_SOCKET;
  // No connection is added any more: the acceptor has ended.
  for (State::Served& served : state.connections) served.thread.join();
  state.connections.clear();
}

}  // namespace RESTClient::sampleserver
