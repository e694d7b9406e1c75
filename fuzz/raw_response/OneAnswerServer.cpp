/*
 * Serves a loopback socket from a background thread, one connection after the other. The
 * constructor has the socket listening and the port known before the thread starts, so clients may
 * connect once it returns. The answer is shared under a mutex; the atomic stop flag is read
 * between short polls, which lets the destructor end the thread.
 */
#include "OneAnswerServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace RESTClient::fuzz {

namespace {

constexpr int kPollMilliseconds = 50;
// A client that sends no whole head within this time is dropped.
constexpr int kRequestMilliseconds = 2000;
// Compared before each read of up to 4096 bytes, so a head can grow to 65536 + 4096 bytes before
// its client is dropped.
constexpr size_t kMaxRequestHead = 1 << 16;

// send may take only part of the bytes, so the loop resumes at `sent`. MSG_NOSIGNAL turns a closed
// peer into an error return instead of a SIGPIPE.
bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t now = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) return false;
    sent += static_cast<size_t>(now);
  }
  return true;
}

}  // namespace

OneAnswerServer::OneAnswerServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // sin_port stays 0: bind picks a free port and getsockname writes it back here.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const int yes = 1;
  if (listenFd_ < 0 || setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 64) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::fprintf(stderr, "OneAnswerServer: cannot listen on 127.0.0.1\n");
    std::abort();
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serveLoop(); });
}

OneAnswerServer::~OneAnswerServer() {
  stopping_.store(true);
  // The thread uses listenFd_ until it ends, so the join must come before the close.
  thread_.join();
  close(listenFd_);
}

void OneAnswerServer::setAnswer(std::string answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = std::move(answer);
}

void OneAnswerServer::serveLoop() {
  while (!stopping_.load()) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, kPollMilliseconds) <= 0) continue;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    answerOne(fd);
    close(fd);
  }
}

void OneAnswerServer::answerOne(int fd) {
  std::string head;
  for (int waited = 0; head.find("\r\n\r\n") == std::string::npos;) {
    if (head.size() > kMaxRequestHead || waited >= kRequestMilliseconds || stopping_.load()) return;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) return;
    if (ready <= 0) {
      waited += kPollMilliseconds;
      continue;
    }
    char chunk[4096];
    const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) return;
    head.append(chunk, static_cast<size_t>(got));
  }
  std::string answer;
  {
    // Copied under the lock and sent outside it, so a slow client does not block setAnswer.
    std::lock_guard<std::mutex> lock(mutex_);
    answer = answer_;
  }
  // The whole head was read, so closing after the answer sends FIN, not RST.
  SendAll(fd, answer);
  shutdown(fd, SHUT_WR);
}

}  // namespace RESTClient::fuzz
