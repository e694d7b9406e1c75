#include "LoopbackServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "LoopbackSocket.h"

namespace RESTClient::test {

namespace {

constexpr std::chrono::milliseconds kPollInterval{50};
constexpr size_t kMaxHeadBytes = 1 << 20;

// Folds ASCII letters by hand, since std::tolower depends on the locale and is undefined for
// negative char values.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool HasField(const std::vector<HeaderField>& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(),
                     [&](const HeaderField& f) { return EqualsIgnoringAsciiCase(f.name, name); });
}

}  // namespace

// Reads from one connection into a buffer, giving up when the server stops.
class ConnectionReader {
 public:
  // Keeps a reference to the flag and does not own the socket: the flag must outlive the reader,
  // and serve closes the socket.
  ConnectionReader(SocketHandle socket, const std::atomic<bool>& stopping)
      : socket_(socket), stopping_(stopping) {}

  const std::atomic<bool>& stopping() const { return stopping_; }

  // Appends what arrives next; false on end of stream, error or stop.
  bool fill() {
    while (!stopping_.load()) {
      const Readiness ready = WaitReadable(socket_, kPollInterval);
      if (ready == Readiness::Failed) return false;
      if (ready == Readiness::TimedOut) continue;
      char chunk[16384];
      const std::ptrdiff_t got = Receive(socket_, chunk, sizeof chunk);
      if (got <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(got));
      return true;
    }
    return false;
  }

  // The bytes up to and including the first "\r\n" (or lone "\n").
  bool line(std::string& out) {
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        // The line end is kept, so that the recorded head matches the bytes received. What follows
        // stays buffered for the body or the next request.
        out = buffer_.substr(0, end + 1);
        buffer_.erase(0, end + 1);
        return true;
      }
      // The limit applies to bytes buffered without a line end, not to the head as a whole.
      if (buffer_.size() > kMaxHeadBytes || !fill()) return false;
    }
  }

  // Appends to `out`, so that chunks collect in one body. If the stream ends early, `out` stays as
  // it was.
  bool exactly(size_t count, std::string& out) {
    while (buffer_.size() < count) {
      if (!fill()) return false;
    }
    out.append(buffer_, 0, count);
    buffer_.erase(0, count);
    return true;
  }

  // The first byte that arrives, without taking it; -1 when none comes.
  int peek() {
    if (buffer_.empty() && !fill()) return -1;
    // The cast keeps a byte of 0xFF at 255, apart from the -1 that means no byte came.
    return static_cast<unsigned char>(buffer_.front());
  }

 private:
  SocketHandle socket_;
  const std::atomic<bool>& stopping_;
  std::string buffer_;
};

namespace {

std::string StripLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Reads a request head and body; false when the connection ends first.
bool ReadRequest(ConnectionReader& reader, SocketHandle socket, RecordedRequest& request) {
  std::string line;
  // Blank lines before a request line are ignored (RFC 9112 2.2).
  do {
    if (!reader.line(line)) return false;
    // Skipped blank lines are recorded as well, so head shows them in front of the request line.
    request.head += line;
  } while (StripLineEnd(line).empty());
  {
    const std::string requestLine = StripLineEnd(line);
    const size_t first = requestLine.find(' ');
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives "GET", the 2 characters from 4
    // and the rest from 7. Without a first space the search finds nothing either, and the next
    // line rejects the request.
    const size_t second = requestLine.find(' ', first == std::string::npos ? 0 : first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    request.method = requestLine.substr(0, first);
    request.target = requestLine.substr(first + 1, second - first - 1);
    request.version = requestLine.substr(second + 1);
  }
  for (;;) {
    if (!reader.line(line)) return false;
    request.head += line;
    const std::string field = StripLineEnd(line);
    if (field.empty()) break;
    const size_t colon = field.find(':');
    HeaderField header;
    if (colon == std::string::npos) {
      // A line without a colon is kept whole as a name with an empty value.
      header.name = field;
    } else {
      header.name = field.substr(0, colon);
      // The trimmed view points into `field`, so it is copied before that string goes.
      header.value = std::string(TrimBlanks(std::string_view(field).substr(colon + 1)));
    }
    request.headers.push_back(std::move(header));
  }

  const std::optional<std::string> expect = request.header("Expect");
  // Must go out before the body is read: a client that sent this field may hold its body back
  // until the 100 arrives, and both sides would wait.
  if (expect && EqualsIgnoringAsciiCase(*expect, "100-continue")) {
    if (!SendAllUnlessStopping(socket, "HTTP/1.1 100 Continue\r\n\r\n", reader.stopping())) {
      return false;
    }
  }

  const std::optional<std::string> encoding = request.header("Transfer-Encoding");
  // Tested before Content-Length, so chunked framing wins when a request carries both.
  if (encoding && encoding->find("chunked") != std::string::npos) {
    request.chunked = true;
    for (;;) {
      if (!reader.line(line)) return false;
      // The size is hexadecimal and parsing stops at the first other character, so "3e8;x=1" gives
      // 1000. Text without a number throws, which serveOne takes as an incomplete request.
      const size_t size = std::stoul(StripLineEnd(line), nullptr, 16);
      if (size == 0) break;
      if (!reader.exactly(size, request.body)) return false;
      std::string crlf;
      // Takes the line end behind the chunk's data, so that the next line read is a size again.
      if (!reader.line(crlf)) return false;
    }
    // Trailer lines are read up to the blank line and dropped; left in the buffer, they would be
    // parsed as the next request.
    do {  // trailers
      if (!reader.line(line)) return false;
    } while (!StripLineEnd(line).empty());
    return true;
  }
  const std::optional<std::string> length = request.header("Content-Length");
  if (length) {
    const size_t size = std::stoul(*length);
    if (!reader.exactly(size, request.body)) return false;
  }
  // With neither kind of framing the request has no body, and nothing more is read.
  return true;
}

// Framing fields are added only where the response's own headers lack them, so a test can set its
// own. closeAfter is only ever raised to true here, so the caller's earlier reasons to close stay
// in force.
std::string Serialize(const ScriptedResponse& response, bool headRequest, bool& closeAfter) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
  for (const HeaderField& field : response.headers) {
    out += field.name + ": " + field.value + "\r\n";
  }
  // HTTP gives these statuses no body, so the response's body is left out, and no Content-Length
  // is added.
  const bool bodiless = (response.status >= 100 && response.status < 200) ||
                        response.status == 204 || response.status == 304;
  if (response.chunked && !HasField(response.headers, "Transfer-Encoding")) {
    out += "Transfer-Encoding: chunked\r\n";
  }
  // headRequest plays no part here: an answer to HEAD announces the length of the body that it
  // then leaves out.
  if (!bodiless && !response.omitContentLength && !response.chunked &&
      !HasField(response.headers, "Content-Length")) {
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  }
  out += "\r\n";
  if (headRequest || bodiless) return out;
  if (response.chunked) {
    // A body of 2500 bytes goes out as chunks of 1000, 1000 and 500 under the sizes 3e8, 3e8 and
    // 1f4. An empty body is just the closing 0 chunk.
    constexpr size_t kChunk = 1000;
    for (size_t at = 0; at < response.body.size(); at += kChunk) {
      const std::string piece = response.body.substr(at, kChunk);
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      out += size + piece + "\r\n";
    }
    out += "0\r\n\r\n";
  } else {
    out += response.body;
    if (response.omitContentLength && !HasField(response.headers, "Content-Length")) {
      closeAfter = true;  // the end of the body is the end of the connection
    }
  }
  return out;
}

}  // namespace

// --- RecordedRequest / ScriptedResponse ------------------------------------

std::string RecordedRequest::path() const {
  // Without a '?' find returns npos and substr gives the whole target; "/a?b=1" gives "/a".
  return target.substr(0, target.find('?'));
}

// Gives the first match only; headerCount tells whether a field was repeated. A field that is
// present but empty gives an empty string, not nullopt.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const HeaderField& field : headers) {
    if (EqualsIgnoringAsciiCase(field.name, name)) return field.value;
  }
  return std::nullopt;
}

size_t RecordedRequest::headerCount(std::string_view name) const {
  return static_cast<size_t>(
      std::count_if(headers.begin(), headers.end(),
                    [&](const HeaderField& f) { return EqualsIgnoringAsciiCase(f.name, name); }));
}

std::vector<std::string> RecordedRequest::headerNames() const {
  std::vector<std::string> names;
  for (const HeaderField& field : headers) names.push_back(field.name);
  return names;
}

ScriptedResponse ScriptedResponse::Text(int status, std::string body, std::string contentType) {
  ScriptedResponse response = Status(status);
  response.headers.push_back({"Content-Type", std::move(contentType)});
  response.body = std::move(body);
  return response;
}

ScriptedResponse ScriptedResponse::Redirect(int status, std::string location) {
  ScriptedResponse response = Status(status);
  response.headers.push_back({"Location", std::move(location)});
  return response;
}

ScriptedResponse ScriptedResponse::Status(int status) {
  ScriptedResponse response;
  response.status = status;
  response.reason = std::string(ReasonPhrase(status));
  return response;
}

// An unlisted status gets an empty phrase. Serialize still writes the space after the code, which
// the status line requires.
std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "";
  }
}

// --- LoopbackServer -------------------------------------------------------

LoopbackServer::LoopbackServer() {
  listenSocket_ = BindLoopback(true, port_, "LoopbackServer");
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  stop();
}

std::string LoopbackServer::url(std::string_view path) const {
  std::string result = "http://127.0.0.1:" + std::to_string(port_);
  if (path.empty() || path.front() != '/') result += '/';
  result += path;
  return result;
}

void LoopbackServer::setDefaultResponse(ScriptedResponse response) {
  std::lock_guard<std::mutex> lock(mutex_);
  defaultResponse_ = std::move(response);
}

// When off, each request replaces the recorded ones, while requestCount() and waitForRequests() go
// on counting them all.
void LoopbackServer::setKeepsEveryRequest(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  keepsEveryRequest_ = keep;
}

void LoopbackServer::enqueue(ScriptedResponse response) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(response));
}

// Used when the queue is empty, ahead of the default response. It runs on the connection threads,
// so several calls may overlap.
void LoopbackServer::setHandler(Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

RecordedRequest LoopbackServer::last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.empty() ? RecordedRequest{} : requests_.back();
}

size_t LoopbackServer::requestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The running total, since requests_ may hold only the latest request.
  return requestTotal_;
}

bool LoopbackServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns at once if the count has already been reached. A stop does not end this wait early.
  return changed_.wait_for(lock, timeout, [&] { return requestTotal_ >= count; });
}

void LoopbackServer::stop() {
  // Only the first call does the work, so the destructor may follow an explicit stop().
  if (stopping_.exchange(true)) return;
  ShutdownSocket(listenSocket_, ShutdownDirection::Both);
  if (acceptThread_.joinable()) acceptThread_.join();
  CloseSocket(listenSocket_);
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (SocketHandle socket : openSockets_) ShutdownSocket(socket, ShutdownDirection::Both);
    threads.swap(connectionThreads_);
  }
  // Cuts response delays short, so that the joins need not sit them out. Since the mutex was taken
  // after the flag was set, a waiter either sees the flag or is already waiting for this call.
  changed_.notify_all();
  // The mutex is free again by now, as serve needs it to remove its socket.
  for (std::thread& thread : threads) thread.join();
}

void LoopbackServer::acceptLoop() {
  while (!stopping_.load()) {
    if (WaitReadable(listenSocket_, kPollInterval) != Readiness::Ready) continue;
    const SocketHandle socket = AcceptConnection(listenSocket_);
    if (socket == kNoSocket) continue;
    // fetch_add returns the old value, so connections are numbered from 1.
    const uint32_t connection = connections_.fetch_add(1) + 1;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_.load()) {
      CloseSocket(socket);
      break;
    }
    openSockets_.push_back(socket);
    connectionThreads_.emplace_back([this, socket, connection] { serve(socket, connection); });
  }
}

bool LoopbackServer::waitUnlessStopping(std::chrono::milliseconds delay) {
  std::unique_lock<std::mutex> lock(mutex_);
  // wait_for returns the predicate's value: true here means that the whole delay passed without a
  // stop.
  return !changed_.wait_for(lock, delay, [&] { return stopping_.load(); });
}

ScriptedResponse LoopbackServer::answerFor(const RecordedRequest& request) {
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue comes first, then the handler, then the default response; a queued response is
    // used once.
    if (!queue_.empty()) {
      ScriptedResponse next = std::move(queue_.front());
      queue_.pop_front();
      return next;
    }
    if (!handler_) return defaultResponse_;
    // Copied and then called without the mutex, so that a handler may call the server's own
    // methods, such as enqueue(), without a deadlock.
    handler = handler_;
  }
  try {
    return handler(request);
  } catch (...) {
    // An exception leaving a connection's thread would end the whole test process, so it becomes a
    // 500 answer.
    return ScriptedResponse::Text(500, "the test's handler threw");
  }
}

void LoopbackServer::serve(SocketHandle socket, uint32_t connection) {
  ConnectionReader reader(socket, stopping_);
  // A TLS handshake record (a client speaking https to this plain server)
  // gets a plain 400, as HTTP servers answer it, and the connection ends.
  if (reader.peek() == 0x16) {
    SendAllUnlessStopping(
        socket, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
        stopping_);
  } else {
    while (serveOne(reader, socket, connection)) {
    }
  }
  ShutdownSocket(socket, ShutdownDirection::Sending);
  std::lock_guard<std::mutex> lock(mutex_);
  // Removed and closed under the same lock, so that stop() cannot shut down a handle that is
  // already closed.
  openSockets_.erase(std::remove(openSockets_.begin(), openSockets_.end(), socket),
                     openSockets_.end());
  CloseSocket(socket);
}

bool LoopbackServer::serveOne(ConnectionReader& reader, SocketHandle socket, uint32_t connection) {
  RecordedRequest request;
  request.connection = connection;
  bool complete = false;
  try {
    complete = ReadRequest(reader, socket, request);
  } catch (...) {
    complete = false;  // a malformed length
  }
  if (!complete) return false;
  // This and clientCloses are worked out now, because the request is moved into requests_ further
  // down.
  const bool headRequest = request.method == "HEAD";
  const std::optional<std::string> connectionHeader = request.header("Connection");
  const bool clientCloses =
      (connectionHeader && EqualsIgnoringAsciiCase(*connectionHeader, "close")) ||
      request.version == "HTTP/1.0";
  // Runs before the request is recorded, so a handler that calls last() does not yet see the
  // current one.
  ScriptedResponse response = answerFor(request);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!keepsEveryRequest_) requests_.clear();
    requests_.push_back(std::move(request));
    ++requestTotal_;
  }
  // Sent before the delay and the answer, so a test can learn of a request whose answer is still
  // held back.
  changed_.notify_all();
  if (response.delay.count() > 0 && !waitUnlessStopping(response.delay)) return false;
  if (response.closeWithoutAnswer) return false;
  bool closeAfter = response.closeAfterAnswer || clientCloses;
  const std::string bytes =
      response.raw.empty() ? Serialize(response, headRequest, closeAfter) : response.raw;
  // True only when everything was sent and nobody asked to close; serve then reads the next
  // request.
  return SendAllUnlessStopping(socket, bytes, stopping_) && !closeAfter;
}

}  // namespace RESTClient::test
