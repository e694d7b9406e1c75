// One exchange per connection over Winsock: the request as it is told, the
// response read by its Content-Length, chunks, or to the end of the
// connection; interim (1xx) answers are skipped.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "HttpFetch.h"

namespace RESTClient::sampleserver::test {

namespace {

using Clock = std::chrono::steady_clock;
// Counted from before the connection is made and checked ahead of each read in fill.
constexpr auto kTimeLimit = std::chrono::seconds(60);

// The port stays text because getaddrinfo takes it in that form.
struct Target {
  std::string host;  // without brackets
  std::string hostAndPort;
  std::string port;
  std::string pathAndQuery;
};

// "http://HOST:PORT/PATH?QUERY", HOST an address ([::1] in brackets).
std::optional<Target> ParseUrl(const std::string& url) {
  constexpr std::string_view kScheme = "http://";
  if (!url.starts_with(kScheme)) return std::nullopt;
  const size_t authorityEnd = std::min(url.find('/', kScheme.size()), url.size());
  Target target;
  target.hostAndPort = url.substr(kScheme.size(), authorityEnd - kScheme.size());
  target.pathAndQuery = authorityEnd < url.size() ? url.substr(authorityEnd) : "/";
  // The last colon, since an IPv6 address has colons of its own: "[::1]:8080" splits into "[::1]"
  // and "8080".
  const size_t colon = target.hostAndPort.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  target.host = target.hostAndPort.substr(0, colon);
  target.port = target.hostAndPort.substr(colon + 1);
  // getaddrinfo wants the bare address, while hostAndPort keeps the brackets that the Host header
  // needs.
  if (target.host.starts_with('[') && target.host.ends_with(']')) {
    target.host = target.host.substr(1, target.host.size() - 2);
  }
  return target;
}

// Owns the socket and the bytes received but not yet consumed. line, exactly and rest all take
// from the front of that one buffer, so they can be mixed freely as long as they follow the order
// of the message.
class Connection {
 public:
  explicit Connection(const Target& target) : deadline_(Clock::now() + kTimeLimit) {
    // WSAStartup has to precede any other Winsock call; the static runs it once, for the first
    // connection. When it fails, the socket stays invalid and connected() is false.
    static const bool started = [] {
      WSADATA data;
      return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Only numeric addresses and ports pass, so no name lookup takes place and a URL with
    // "localhost" does not connect.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &found) != 0) return;
    // Uses just the first result.
    socket_ = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (socket_ != INVALID_SOCKET &&
        connect(socket_, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0) {
      closesocket(socket_);
      socket_ = INVALID_SOCKET;
    }
    freeaddrinfo(found);
  }
  ~Connection() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
  }
  // Two owners of one socket would close it twice.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return socket_ != INVALID_SOCKET; }

  bool send(std::string_view bytes) {
    // send may accept only part of the bytes, so the loop goes on with the remainder until none is
    // left.
    while (!bytes.empty()) {
      const int sent = ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Takes the text up to the next LF and strips one CR before it. With "HTTP/1.1 200 OK\r\nDate"
  // in the buffer it returns "HTTP/1.1 200 OK" and keeps "Date" for the next call.
  std::optional<std::string> line() {
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string text = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return text;
      }
      if (!fill()) return std::nullopt;
    }
  }

  // Reads until enough is buffered and leaves any surplus there. When the stream ends early the
  // result is nullopt, not a shorter string.
  std::optional<std::string> exactly(size_t count) {
    while (buffer_.size() < count) {
      if (!fill()) return std::nullopt;
    }
    std::string bytes = buffer_.substr(0, count);
    buffer_.erase(0, count);
    return bytes;
  }

  // Stops at the first fill that returns false, whatever the cause, and hands over all that has
  // arrived, including bytes buffered while reading the head.
  std::string rest() {
    while (fill()) {
    }
    return std::exchange(buffer_, {});
  }

 private:
  // False at the end of the stream, on a failure or past the time limit.
  bool fill() {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline_ - Clock::now());
    if (left.count() <= 0) return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    // timeval holds whole seconds and the microseconds left over: 59500000 becomes 59 and 500000.
    timeval wait{static_cast<long>(left.count() / 1000000),
                 static_cast<long>(left.count() % 1000000)};
    // Waiting here first keeps recv from blocking past the deadline. Zero means the time ran out
    // and a negative value an error. Winsock ignores the first argument.
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return false;
    char chunk[16384];
    const int got = recv(socket_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
  }

  SOCKET socket_ = INVALID_SOCKET;
  Clock::time_point deadline_;
  std::string buffer_;
};

bool HasField(const std::vector<HeaderField>& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(), [&](const HeaderField& field) {
    return EqualsIgnoringCase(field.name, name);
  });
}

// Each round reads a size line, then that many bytes. A zero size ends the body, and a stream that
// stops earlier gives nullopt.
std::optional<std::string> ChunkedBody(Connection& connection) {
  std::string body;
  for (;;) {
    const std::optional<std::string> sizeLine = connection.line();
    if (!sizeLine) return std::nullopt;
    // Base 16, with any extension after ';' cut off: "ff" announces 255 bytes, so 257 are read
    // below.
    const size_t size = std::stoul(sizeLine->substr(0, sizeLine->find(';')), nullptr, 16);
    if (size == 0) {
      while (true) {
        const std::optional<std::string> trailer = connection.line();
        if (!trailer || trailer->empty()) return body;
      }
    }
    // Takes the CR LF after the data along, so that the next line() starts at a size; append then
    // copies only the data.
    const std::optional<std::string> data = connection.exactly(size + 2);
    if (!data) return std::nullopt;
    body.append(*data, 0, size);
  }
}

// The status line and fields of one answer; false when none came whole.
bool ReadHead(Connection& connection, Fetched& fetched) {
  const std::optional<std::string> statusLine = connection.line();
  // The code sits at offset 9, after "HTTP/1.1 ", so a line under 12 characters cannot hold all
  // three digits.
  if (!statusLine || !statusLine->starts_with("HTTP/") || statusLine->size() < 12) return false;
  fetched.status = std::stol(statusLine->substr(9, 3));
  fetched.headers.clear();
  for (;;) {
    const std::optional<std::string> field = connection.line();
    if (!field) return false;
    if (field->empty()) return true;
    const size_t colon = field->find(':');
    // A line without a colon is skipped and does not spoil the rest of the head.
    if (colon == std::string::npos) continue;
    std::string_view value = std::string_view(*field).substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    fetched.headers.push_back({field->substr(0, colon), std::string(value)});
  }
}

}  // namespace

// fetched stays untouched as the answer for every failure, with status 0, while the real answer is
// built separately and returned only when complete.
Fetched Send(const Fetch& fetch) {
  Fetched fetched;
  const std::optional<Target> target = ParseUrl(fetch.url);
  if (!target) return fetched;
  Connection connection(*target);
  if (!connection.connected()) return fetched;
  std::string request = fetch.method + " " + target->pathAndQuery + " HTTP/1.1\r\n";
  if (!HasField(fetch.headers, "Host")) request += "Host: " + target->hostAndPort + "\r\n";
  for (const HeaderField& field : fetch.headers)
    request += field.name + ": " + field.value + "\r\n";
  // Tests for the presence of a body, not its length, so an empty one is announced with length 0
  // and the server need not wait for it.
  if (fetch.body && !HasField(fetch.headers, "Content-Length")) {
    request += "Content-Length: " + std::to_string(fetch.body->size()) + "\r\n";
  }
  request += "\r\n";
  if (fetch.body) request += *fetch.body;
  if (!connection.send(request)) return fetched;

  Fetched answer;
  // An interim answer such as 100 is a head without a body, so the next head follows it directly.
  // ReadHead overwrites the status and clears the fields each time round.
  do {
    if (!ReadHead(connection, answer)) return fetched;
  } while (answer.status >= 100 && answer.status < 200);
  // Starts as an empty string, not nullopt, so that an answer without a body passes the check
  // below as complete.
  std::optional<std::string> body = std::string();
  if (fetch.method != "HEAD" && answer.status != 204 && answer.status != 304) {
    // The three ways to find the end of the body, in order of precedence: chunk sizes, the
    // announced length, then the close of the connection.
    if (const std::optional<std::string> coding = answer.header("Transfer-Encoding");
        coding && EqualsIgnoringCase(*coding, "chunked")) {
      body = ChunkedBody(connection);
    } else if (const std::optional<std::string> length = answer.header("Content-Length")) {
      body = connection.exactly(std::stoul(*length));
    } else {
      body = connection.rest();
    }
  }
  if (!body) return fetched;
  answer.body = std::move(*body);
  return answer;
}

}  // namespace RESTClient::sampleserver::test
