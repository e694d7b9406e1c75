// One exchange per connection over the tests' loopback sockets: the request
// as it is told, the response read by its Content-Length, chunks, or to the
// end of the connection; interim (1xx) answers are skipped. The servers it
// reaches listen on IPv4 loopback addresses.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>

#include "HttpFetch.h"
#include "WireReader.h"
#include "support/LoopbackSocket.h"

namespace RESTClient::sampleserver::test {

namespace {

using Clock = std::chrono::steady_clock;
// Bounds the reading of the whole exchange, not each single read.
constexpr auto kTimeLimit = std::chrono::seconds(60);

// host and port serve the connection, while hostAndPort keeps the URL's own spelling for the Host
// header.
struct Target {
  std::string host;
  std::string hostAndPort;
  uint16_t port = 0;
  std::string pathAndQuery;
};

// "http://HOST:PORT/PATH?QUERY", HOST an IPv4 address.
std::optional<Target> ParseUrl(const std::string& url) {
  constexpr std::string_view kScheme = "http://";
  if (!url.starts_with(kScheme)) return std::nullopt;
  const size_t authorityEnd = std::min(url.find('/', kScheme.size()), url.size());
  Target target;
  target.hostAndPort = url.substr(kScheme.size(), authorityEnd - kScheme.size());
  target.pathAndQuery = authorityEnd < url.size() ? url.substr(authorityEnd) : "/";
  const size_t colon = target.hostAndPort.rfind(':');
  // The port must be written out; 80 is not assumed.
  if (colon == std::string::npos) return std::nullopt;
  target.host = target.hostAndPort.substr(0, colon);
  const std::string_view port = std::string_view(target.hostAndPort).substr(colon + 1);
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), target.port);
  // from_chars reports an error for values beyond 65535, and the check of end refuses trailing
  // characters, as in "80x".
  if (error != std::errc() || end != port.data() + port.size() || target.port == 0) {
    return std::nullopt;
  }
  return target;
}

// A connection whose reads end at the exchange's time limit.
class Connection {
 public:
  // Members are initialized in the order of their declaration, so the deadline starts once the
  // connection attempt is over. The reader pulls its bytes through fill by way of the captured
  // this.
  explicit Connection(const Target& target)
      : socket_(RESTClient::test::ConnectLoopback(target.port, target.host.c_str())),
        deadline_(Clock::now() + kTimeLimit),
        reader_([this](std::string& buffer) { return fill(buffer); }) {}
  ~Connection() {
    if (connected()) RESTClient::test::CloseSocket(socket_);
  }
  // A copy would close the same socket a second time, and its reader would still call fill on the
  // original object.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return socket_ != RESTClient::test::kNoSocket; }
  bool send(std::string_view bytes) { return RESTClient::test::SendAll(socket_, bytes); }
  WireReader& reader() { return reader_; }

 private:
  // False at the end of the stream, on a failure or past the time limit.
  bool fill(std::string& buffer) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    // The cast drops fractions, so less than a millisecond left counts as expired.
    if (left.count() <= 0 ||
        RESTClient::test::WaitReadable(socket_, left) != RESTClient::test::Readiness::Ready) {
      return false;
    }
    char chunk[16384];
    const std::ptrdiff_t got = RESTClient::test::Receive(socket_, chunk, sizeof chunk);
    // Zero is the orderly end of the stream and a negative count a failure; the reader sees both
    // as no more data.
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(got));
    return true;
  }

  RESTClient::test::SocketHandle socket_;
  Clock::time_point deadline_;
  WireReader reader_;
};

bool HasField(const std::vector<HeaderField>& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(), [&](const HeaderField& field) {
    return EqualsIgnoringCase(field.name, name);
  });
}

// Joins the chunks until the one of size zero; nullopt when the stream ends before that.
std::optional<std::string> ChunkedBody(WireReader& reader) {
  std::string body;
  for (;;) {
    const std::optional<std::string> sizeLine = reader.line();
    if (!sizeLine) return std::nullopt;
    // The size is hexadecimal and anything from ';' on is a chunk extension. "1a;x=y" gives 26;
    // without a ';' the whole line is parsed.
    const size_t size = std::stoul(sizeLine->substr(0, sizeLine->find(';')), nullptr, 16);
    if (size == 0) {
      while (true) {
        // Trailer fields are read and dropped up to the blank line that ends the message.
        const std::optional<std::string> trailer = reader.line();
        if (!trailer || trailer->empty()) return body;
      }
    }
    // The two extra bytes are the CR LF behind the data. They must be consumed, or the next size
    // line would read as empty; the append below leaves them out.
    const std::optional<std::string> data = reader.exactly(size + 2);
    if (!data) return std::nullopt;
    body.append(*data, 0, size);
  }
}

// The status line and fields of one answer; false when none came whole.
bool ReadHead(WireReader& reader, Fetched& fetched) {
  const std::optional<std::string> statusLine = reader.line();
  // "HTTP/1.1 " takes 9 characters and the code 3 more, hence the minimum of 12.
  if (!statusLine || !statusLine->starts_with("HTTP/") || statusLine->size() < 12) return false;
  fetched.status = std::stol(statusLine->substr(9, 3));
  // Drops the fields of an interim answer read into the same object before.
  fetched.headers.clear();
  for (;;) {
    const std::optional<std::string> field = reader.line();
    if (!field) return false;
    if (field->empty()) return true;
    const size_t colon = field->find(':');
    if (colon == std::string::npos) continue;
    std::string_view value = std::string_view(*field).substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    fetched.headers.push_back({field->substr(0, colon), std::string(value)});
  }
}

}  // namespace

// Each early return gives back fetched, which is never written to, so a failure at any stage shows
// as status 0 and never as a half-read answer.
Fetched Send(const Fetch& fetch) {
  Fetched fetched;
  const std::optional<Target> target = ParseUrl(fetch.url);
  if (!target) return fetched;
  Connection connection(*target);
  if (!connection.connected()) return fetched;
  std::string request = fetch.method + " " + target->pathAndQuery + " HTTP/1.1\r\n";
  // Host and Content-Length are added only when the test has not set them, which lets a test send
  // values of its own.
  if (!HasField(fetch.headers, "Host")) request += "Host: " + target->hostAndPort + "\r\n";
  for (const HeaderField& field : fetch.headers)
    request += field.name + ": " + field.value + "\r\n";
  // A body that is present but empty still gets "Content-Length: 0"; only an absent one goes
  // without.
  if (fetch.body && !HasField(fetch.headers, "Content-Length")) {
    request += "Content-Length: " + std::to_string(fetch.body->size()) + "\r\n";
  }
  request += "\r\n";
  if (fetch.body) request += *fetch.body;
  if (!connection.send(request)) return fetched;

  Fetched answer;
  do {
    if (!ReadHead(connection.reader(), answer)) return fetched;
  } while (answer.status >= 100 && answer.status < 200);
  std::optional<std::string> body = std::string();
  // These answers end with their head even when it carries a Content-Length; waiting for a body
  // would last until the connection closes or time runs out.
  if (fetch.method != "HEAD" && answer.status != 204 && answer.status != 304) {
    // Chunked coding is looked at first because it overrides a Content-Length in the same answer.
    if (const std::optional<std::string> coding = answer.header("Transfer-Encoding");
        coding && EqualsIgnoringCase(*coding, "chunked")) {
      body = ChunkedBody(connection.reader());
    } else if (const std::optional<std::string> length = answer.header("Content-Length")) {
      body = connection.reader().exactly(std::stoul(*length));
    } else {
      // With neither header, the end of the connection marks the end of the body.
      body = connection.reader().rest();
    }
  }
  // A body cut short discards the status and headers already read as well.
  if (!body) return fetched;
  answer.body = std::move(*body);
  return answer;
}

}  // namespace RESTClient::sampleserver::test
