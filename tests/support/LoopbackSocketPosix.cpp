/*
 * Turns Linux socket calls into the small set of results that the test servers and clients handle.
 * Waiting goes through one poll helper, and errno is read right after a failed call and reduced to
 * a Readiness, a negative code or kNoSocket. The functions share no state: the caller owns each
 * returned descriptor until it passes it to CloseSocket.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "LoopbackAddress.h"
#include "LoopbackSocket.h"

namespace RESTClient::test {

namespace {

Readiness WaitFor(SocketHandle socket, short events, std::chrono::milliseconds timeout) {
  pollfd p{socket, events, 0};
  const int ready = poll(&p, 1, static_cast<int>(timeout.count()));
  if (ready < 0) return errno == EINTR ? Readiness::TimedOut : Readiness::Failed;
  if (ready == 0) return Readiness::TimedOut;
  // A failed connection ends a wait for writing. A wait for reading reports Ready instead, and the
  // following recv tells the end or the error.
  if ((events & POLLOUT) != 0 && (p.revents & (POLLERR | POLLHUP)) != 0) return Readiness::Failed;
  return Readiness::Ready;
}

}  // namespace

SocketHandle BindLoopback(bool listening, uint16_t& port, const char* owner) {
  const SocketHandle socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0) throw std::runtime_error(std::string(owner) + ": socket failed");
  if (listening) {
    const int yes = 1;
    setsockopt(socketFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  }
  // Port 0 lets the system choose; getsockname below then overwrites `address` with the port it
  // chose, in network byte order.
  sockaddr_in address = *LoopbackAddress("127.0.0.1", 0);
  socklen_t length = sizeof address;
  if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (listening && listen(socketFd, 64) != 0) ||
      getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(socketFd);
    throw std::runtime_error(std::string(owner) + ": cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return socketFd;
}

SocketHandle ConnectLoopback(uint16_t port, const char* address) {
  const SocketHandle socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0) return kNoSocket;
  const std::optional<sockaddr_in> peer = LoopbackAddress(address, port);
  // A refused address stops before connect, but the socket exists already and must be closed on
  // this path too.
  if (!peer || connect(socketFd, reinterpret_cast<const sockaddr*>(&*peer), sizeof *peer) != 0) {
    close(socketFd);
    return kNoSocket;
  }
  return socketFd;
}

SocketHandle AcceptConnection(SocketHandle listening) {
  // The close-on-exec flag is not inherited from the listening socket, so it is set anew, in the
  // same call.
  const SocketHandle socketFd = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
  return socketFd < 0 ? kNoSocket : socketFd;
}

Readiness WaitReadable(SocketHandle socket, std::chrono::milliseconds timeout) {
  return WaitFor(socket, POLLIN, timeout);
}

Readiness WaitWritable(SocketHandle socket, std::chrono::milliseconds timeout) {
  return WaitFor(socket, POLLOUT, timeout);
}

std::ptrdiff_t Receive(SocketHandle socket, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = recv(socket, buffer, capacity, 0);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    return errno == ECONNRESET ? kConnectionReset : kSocketFailed;
  }
}

bool PeerHasGone(SocketHandle socket) {
  char byte;
  // Unread bytes give 1 here, so a peer that closed after sending is not seen as gone until they
  // are read.
  const ssize_t got = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

std::ptrdiff_t Send(SocketHandle socket, std::string_view bytes, SendMode mode) {
  // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and by default end
  // the test process.
  const int flags = MSG_NOSIGNAL | (mode == SendMode::NoWait ? MSG_DONTWAIT : 0);
  const ssize_t sent = send(socket, bytes.data(), bytes.size(), flags);
  if (sent >= 0) return sent;
  if (errno == EINTR || (mode == SendMode::NoWait && (errno == EAGAIN || errno == EWOULDBLOCK))) {
    return 0;
  }
  return kSocketFailed;
}

void ShutdownSocket(SocketHandle socket, ShutdownDirection direction) {
  shutdown(socket, direction == ShutdownDirection::Both ? SHUT_RDWR : SHUT_WR);
}

void AbortOnClose(SocketHandle socket) {
  // Lingering is on with a time of zero, which makes close drop unsent data and reset the
  // connection.
  const linger abort{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void CloseSocket(SocketHandle socket) {
  close(socket);
}

}  // namespace RESTClient::test
