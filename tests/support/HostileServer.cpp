/*
 * Plays scripted, often broken HTTP answers to clients on 127.0.0.1. One accept thread gives each
 * connection a thread of its own, which reads a request, records its head, takes the next script
 * from the shared queue and plays it step by step. The queue, the recorded heads, the open sockets
 * and the connection threads are guarded by one mutex, while the stop flag and the counters are
 * atomics. Waiting is cut into short polls, so that a stop is noticed soon.
 */
#include "HostileServer.h"

#include <algorithm>

namespace RESTClient::test {

namespace {

constexpr std::chrono::milliseconds kPollInterval{50};
constexpr size_t kMaxRequestHead = 1 << 20;
constexpr size_t kEndlessBlock = 1 << 16;

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The Content-Length of a request head; 0 when it has none.
size_t ContentLengthOf(std::string_view head) {
  std::string lower(head.size(), '\0');
  std::transform(head.begin(), head.end(), lower.begin(), LowerAscii);
  // The line end in front belongs to the search, so that "x-content-length:" does not match. A
  // request line comes before the fields, so the first field has one too.
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of the text just found: 2 for the line end and 15 for "content-length:".
  size_t pos = at + 17;
  while (pos < lower.size() && lower[pos] == ' ') ++pos;
  size_t length = 0;
  // No more digits are taken once the value has reached kMaxRequestHead, so it stays below
  // 10485760 and cannot overflow.
  while (pos < lower.size() && lower[pos] >= '0' && lower[pos] <= '9' && length < kMaxRequestHead) {
    length = length * 10 + static_cast<size_t>(lower[pos++] - '0');
  }
  return length;
}

}  // namespace

// --- AnswerScript ---------------------------------------------------------

AnswerScript& AnswerScript::write(std::string bytes) {
  steps_.push_back({Kind::Write, std::move(bytes), {}});
  return *this;
}

AnswerScript& AnswerScript::drip(std::string bytes, std::chrono::milliseconds interval) {
  steps_.push_back({Kind::Drip, std::move(bytes), interval});
  return *this;
}

AnswerScript& AnswerScript::pause(std::chrono::milliseconds length) {
  steps_.push_back({Kind::Pause, {}, length});
  return *this;
}

AnswerScript& AnswerScript::endless(std::string pattern) {
  steps_.push_back({Kind::Endless, std::move(pattern), {}});
  return *this;
}

AnswerScript& AnswerScript::silent() {
  steps_.push_back({Kind::Silent, {}, {}});
  return *this;
}

AnswerScript& AnswerScript::close() {
  steps_.push_back({Kind::Close, {}, {}});
  return *this;
}

AnswerScript& AnswerScript::reset() {
  steps_.push_back({Kind::Reset, {}, {}});
  return *this;
}

// --- HostileServer --------------------------------------------------------

HostileServer::HostileServer() {
  // The thread starts last, in the constructor's body: acceptLoop needs the listening socket, and
  // also the mutex and the lists, which are declared after acceptThread_.
  listenSocket_ = BindLoopback(true, port_, "HostileServer");
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

HostileServer::~HostileServer() {
  stop();
}

std::string HostileServer::url(std::string_view path) const {
  std::string result = "http://127.0.0.1:" + std::to_string(port_);
  if (path.empty() || path.front() != '/') result += '/';
  result += path;
  return result;
}

void HostileServer::enqueue(AnswerScript script) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(script));
}

std::vector<std::string> HostileServer::requestHeads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return heads_;
}

size_t HostileServer::requestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return heads_.size();
}

void HostileServer::stop() {
  if (stopping_.exchange(true)) return;
  ShutdownSocket(listenSocket_, ShutdownDirection::Both);
  // Joined before the open sockets are walked, so that no connection is added behind the walk. The
  // loop polls the listening socket, which is why that is closed only afterwards.
  if (acceptThread_.joinable()) acceptThread_.join();
  CloseSocket(listenSocket_);
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only shut down here: serve still uses the handle on its own thread and closes it there.
    for (SocketHandle socket : openSockets_) ShutdownSocket(socket, ShutdownDirection::Both);
    threads.swap(connectionThreads_);
  }
  // Joined without the mutex, which serve takes at its end; holding it here would deadlock.
  for (std::thread& thread : threads) thread.join();
}

void HostileServer::acceptLoop() {
  while (!stopping_.load()) {
    if (WaitReadable(listenSocket_, kPollInterval) != Readiness::Ready) continue;
    const SocketHandle socket = AcceptConnection(listenSocket_);
    if (socket == kNoSocket) continue;
    connections_.fetch_add(1);
    std::lock_guard<std::mutex> lock(mutex_);
    // The stop may have come since the accept. No thread owns this socket yet, so it is closed on
    // the spot.
    if (stopping_.load()) {
      CloseSocket(socket);
      break;
    }
    openSockets_.push_back(socket);
    connectionThreads_.emplace_back([this, socket] { serve(socket); });
  }
}

bool HostileServer::wait(SocketHandle socket, std::chrono::milliseconds length) {
  const auto end = std::chrono::steady_clock::now() + length;
  while (!stopping_.load()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    // A wait of 120 ms polls for 50, 50 and about 20 ms, and looks at stopping_ before each poll.
    const Readiness ready = WaitReadable(socket, std::min(left, kPollInterval));
    if (ready == Readiness::Failed) return false;
    if (ready == Readiness::TimedOut) continue;
    // Readable means either waiting bytes or the end of the stream. With bytes waiting the next
    // poll returns at once, so the short sleep below keeps the loop from spinning.
    if (PeerHasGone(socket)) return false;
    // Bytes of a next request stay unread until this answer is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool HostileServer::writeAll(SocketHandle socket, std::string_view bytes) {
  return SendAllUnlessStopping(socket, bytes, stopping_, kPollInterval);
}

bool HostileServer::play(SocketHandle socket, const AnswerScript& script) {
  using Kind = AnswerScript::Kind;
  for (const AnswerScript::Step& step : script.steps()) {
    switch (step.kind) {
      case Kind::Write:
        if (!writeAll(socket, step.bytes)) return false;
        break;
      case Kind::Drip:
        // The interval also precedes the first byte: "abc" at 200 ms ends after about 600 ms.
        for (char byte : step.bytes) {
          if (!wait(socket, step.interval) || !writeAll(socket, std::string_view(&byte, 1))) {
            return false;
          }
        }
        break;
      case Kind::Pause:
        if (!wait(socket, step.interval)) return false;
        break;
      case Kind::Endless: {
        // The block holds whole patterns only, so that blocks join without a seam: 10 bytes repeat
        // 6554 times to 65540. An empty pattern leaves the block empty and ends the connection.
        std::string block;
        while (!step.bytes.empty() && block.size() < kEndlessBlock) block += step.bytes;
        while (!block.empty() && writeAll(socket, block)) {
        }
        return false;
      }
      case Kind::Silent:
        while (wait(socket, kPollInterval)) {
        }
        return false;
      case Kind::Close:
        ShutdownSocket(socket, ShutdownDirection::Sending);
        return false;
      case Kind::Reset:
        // Only prepares the socket; the RST goes out when serve closes it.
        AbortOnClose(socket);
        return false;
    }
  }
  return true;
}

bool HostileServer::receiveMore(SocketHandle socket, std::string& buffer) {
  while (!stopping_.load()) {
    const Readiness ready = WaitReadable(socket, kPollInterval);
    if (ready == Readiness::Failed) return false;
    if (ready == Readiness::TimedOut) continue;
    char chunk[16384];
    const std::ptrdiff_t got = Receive(socket, chunk, sizeof chunk);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(got));
    return true;
  }
  return false;
}

void HostileServer::serve(SocketHandle socket) {
  std::string buffer;
  for (bool open = true; open;) {
    // One request head, and its body when it announces one.
    size_t headEnd;
    // Breaking out leaves headEnd at npos, which the check after the loop takes as the end of the
    // connection.
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (buffer.size() > kMaxRequestHead || !receiveMore(socket, buffer)) break;
    }
    if (headEnd == std::string::npos) break;
    const std::string head = buffer.substr(0, headEnd + 4);
    const size_t wanted = head.size() + ContentLengthOf(head);
    while (buffer.size() < wanted && receiveMore(socket, buffer)) {
    }
    if (buffer.size() < wanted) break;
    // Bytes beyond this request stay in the buffer and begin the next one.
    buffer.erase(0, wanted);

    AnswerScript script;
    {
      // One lock covers both the record and the choice of script, so that heads and scripts keep
      // the same order across connections.
      std::lock_guard<std::mutex> lock(mutex_);
      heads_.push_back(head);
      if (!queue_.empty()) {
        script = std::move(queue_.front());
        queue_.pop_front();
      } else {
        script.write(std::string(kFineAnswer));
      }
    }
    open = play(socket, script);
    // Counted whatever play returned, since false is also how a close or reset step ends.
    answersPlayed_.fetch_add(1);
  }
  // After a reset's SO_LINGER of 0 this close sends RST; otherwise FIN.
  std::lock_guard<std::mutex> lock(mutex_);
  // Removed and closed under one lock, so that stop() never shuts down a handle already closed,
  // whose number another socket may have by then.
  openSockets_.erase(std::remove(openSockets_.begin(), openSockets_.end(), socket),
                     openSockets_.end());
  CloseSocket(socket);
}

bool HostileServer::waitForAnswersPlayed(uint32_t count, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (answersPlayed_.load() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

RefusingPort::RefusingPort() : socket_(BindLoopback(false, port_, "RefusingPort")) {}

RefusingPort::~RefusingPort() {
  CloseSocket(socket_);
}

}  // namespace RESTClient::test
