#include "HostileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace RESTClient::test {

namespace {

constexpr int kPollMilliseconds = 50;
constexpr size_t kMaxRequestHead = 1 << 20;
constexpr size_t kEndlessBlock = 1 << 16;

// A socket bound to 127.0.0.1 on a free port, listening or not.
int LoopbackSocket(uint16_t& port, bool listening) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("HostileServer: socket failed");
  if (listening) {
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (listening && listen(fd, 64) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("HostileServer: cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The Content-Length of a request head; 0 when it has none.
size_t ContentLengthOf(std::string_view head) {
  std::string lower(head.size(), '\0');
  std::transform(head.begin(), head.end(), lower.begin(), LowerAscii);
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  size_t pos = at + 17;
  while (pos < lower.size() && lower[pos] == ' ') ++pos;
  size_t length = 0;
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
  listenFd_ = LoopbackSocket(port_, true);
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
  shutdown(listenFd_, SHUT_RDWR);
  if (acceptThread_.joinable()) acceptThread_.join();
  ::close(listenFd_);
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
    threads.swap(connectionThreads_);
  }
  for (std::thread& thread : threads) thread.join();
}

void HostileServer::acceptLoop() {
  while (!stopping_.load()) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, kPollMilliseconds) <= 0) continue;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    connections_.fetch_add(1);
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_.load()) {
      ::close(fd);
      break;
    }
    openFds_.push_back(fd);
    connectionThreads_.emplace_back([this, fd] { serve(fd); });
  }
}

bool HostileServer::wait(int fd, std::chrono::milliseconds length) {
  const auto end = std::chrono::steady_clock::now() + length;
  while (!stopping_.load()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    pollfd p{fd, POLLIN, 0};
    const int ready =
        poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), kPollMilliseconds)));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char byte;
    const ssize_t got = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return false;  // the peer went
    // Bytes of a next request stay unread until this answer is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool HostileServer::writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    if (stopping_.load()) return false;
    pollfd p{fd, POLLOUT, 0};
    const int ready = poll(&p, 1, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if ((p.revents & (POLLERR | POLLHUP)) != 0) return false;
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

bool HostileServer::play(int fd, const AnswerScript& script) {
  using Kind = AnswerScript::Kind;
  for (const AnswerScript::Step& step : script.steps()) {
    switch (step.kind) {
      case Kind::Write:
        if (!writeAll(fd, step.bytes)) return false;
        break;
      case Kind::Drip:
        for (char byte : step.bytes) {
          if (!wait(fd, step.interval) || !writeAll(fd, std::string_view(&byte, 1))) return false;
        }
        break;
      case Kind::Pause:
        if (!wait(fd, step.interval)) return false;
        break;
      case Kind::Endless: {
        std::string block;
        while (!step.bytes.empty() && block.size() < kEndlessBlock) block += step.bytes;
        while (!block.empty() && writeAll(fd, block)) {
        }
        return false;
      }
      case Kind::Silent:
        while (wait(fd, std::chrono::milliseconds(kPollMilliseconds))) {
        }
        return false;
      case Kind::Close:
        shutdown(fd, SHUT_WR);
        return false;
      case Kind::Reset: {
        const linger abort{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return false;
      }
    }
  }
  return true;
}

bool HostileServer::receiveMore(int fd, std::string& buffer) {
  while (!stopping_.load()) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    char chunk[16384];
    const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(got));
    return true;
  }
  return false;
}

void HostileServer::serve(int fd) {
  std::string buffer;
  for (bool open = true; open;) {
    // One request head, and its body when it announces one.
    size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (buffer.size() > kMaxRequestHead || !receiveMore(fd, buffer)) break;
    }
    if (headEnd == std::string::npos) break;
    const std::string head = buffer.substr(0, headEnd + 4);
    const size_t wanted = head.size() + ContentLengthOf(head);
    while (buffer.size() < wanted && receiveMore(fd, buffer)) {
    }
    if (buffer.size() < wanted) break;
    buffer.erase(0, wanted);

    AnswerScript script;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      heads_.push_back(head);
      if (!queue_.empty()) {
        script = std::move(queue_.front());
        queue_.pop_front();
      } else {
        script.write(std::string(kFineAnswer));
      }
    }
    open = play(fd, script);
    answersPlayed_.fetch_add(1);
  }
  // After a reset's SO_LINGER of 0 this close sends RST; otherwise FIN.
  std::lock_guard<std::mutex> lock(mutex_);
  openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
  ::close(fd);
}

bool HostileServer::waitForAnswersPlayed(uint32_t count, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (answersPlayed_.load() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

RefusingPort::RefusingPort() : fd_(LoopbackSocket(port_, false)) {}

RefusingPort::~RefusingPort() {
  ::close(fd_);
}

}  // namespace RESTClient::test
