// Winsock differs from POSIX sockets where it matters here: SOCKET is an
// unsigned handle closed by closesocket, errors come from WSAGetLastError,
// lengths are int, there is neither MSG_NOSIGNAL (nor a signal to avoid) nor
// MSG_DONTWAIT, and SO_REUSEADDR would let another socket take a bound port,
// so it is left unset: a port picked by the system is free anyway.
#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which must come before windows.h.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "LoopbackAddress.h"
#include "LoopbackSocket.h"

namespace RESTClient::test {

namespace {

// Winsock 2.2 for the whole process, started by the first socket made;
// the process's end cleans it up.
void StartWinsock() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("Winsock 2.2 cannot be started");
}

// A TCP socket that no child process inherits (as SOCK_CLOEXEC on POSIX).
SOCKET NewTcpSocket() {
  StartWinsock();
  return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                    WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

int LengthOf(std::size_t size) {
  return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

Readiness WaitFor(SocketHandle socket, SHORT events, std::chrono::milliseconds timeout) {
  WSAPOLLFD p{socket, events, 0};
  const int ready = WSAPoll(&p, 1, static_cast<INT>(timeout.count()));
  if (ready == SOCKET_ERROR) {
    return WSAGetLastError() == WSAEINTR ? Readiness::TimedOut : Readiness::Failed;
  }
  if (ready == 0) return Readiness::TimedOut;
  if ((events & POLLOUT) != 0 && (p.revents & (POLLERR | POLLHUP)) != 0) return Readiness::Failed;
  return Readiness::Ready;
}

// Whether a connection whose stream has ended was aborted (RST). Windows
// reports that as WSAECONNRESET from recv; Wine ends the stream with 0
// instead, and only its poll still tells the abort (POLLERR beside POLLHUP).
bool EndedByAbort(SocketHandle socket) {
  WSAPOLLFD p{socket, POLLIN, 0};
  return WSAPoll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
}

// Makes one call on the socket non-blocking (Winsock has no MSG_DONTWAIT):
// each socket here is used by one thread at a time, which alone switches it.
class NonBlockingCall {
 public:
  explicit NonBlockingCall(SocketHandle socket) : socket_(socket) { Switch(1); }
  ~NonBlockingCall() { Switch(0); }
  NonBlockingCall(const NonBlockingCall&) = delete;
  NonBlockingCall& operator=(const NonBlockingCall&) = delete;

 private:
  // FIONBIO is an unsigned code that ioctlsocket takes as a long.
  void Switch(u_long nonBlocking) {
    ioctlsocket(socket_, static_cast<long>(FIONBIO), &nonBlocking);
  }
  SocketHandle socket_;
};

}  // namespace

SocketHandle BindLoopback(bool listening, uint16_t& port, const char* owner) {
  const SOCKET socketHandle = NewTcpSocket();
  if (socketHandle == INVALID_SOCKET)
    throw std::runtime_error(std::string(owner) + ": socket failed");
  sockaddr_in address = *LoopbackAddress("127.0.0.1", 0);
  int length = sizeof address;
  if (bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      (listening && listen(socketHandle, 64) != 0) ||
      getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(socketHandle);
    throw std::runtime_error(std::string(owner) + ": cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return socketHandle;
}

SocketHandle ConnectLoopback(uint16_t port, const char* address) {
  const SOCKET socketHandle = NewTcpSocket();
  if (socketHandle == INVALID_SOCKET) return kNoSocket;
  const std::optional<sockaddr_in> peer = LoopbackAddress(address, port);
  if (!peer ||
      connect(socketHandle, reinterpret_cast<const sockaddr*>(&*peer), sizeof *peer) != 0) {
    closesocket(socketHandle);
    return kNoSocket;
  }
  return socketHandle;
}

SocketHandle AcceptConnection(SocketHandle listening) {
  const SOCKET socketHandle = accept(listening, nullptr, nullptr);
  if (socketHandle == INVALID_SOCKET) return kNoSocket;
  // Not left to the listening socket's flags: no child inherits it either.
  SetHandleInformation(reinterpret_cast<HANDLE>(socketHandle), HANDLE_FLAG_INHERIT, 0);
  return socketHandle;
}

Readiness WaitReadable(SocketHandle socket, std::chrono::milliseconds timeout) {
  return WaitFor(socket, POLLIN, timeout);
}

Readiness WaitWritable(SocketHandle socket, std::chrono::milliseconds timeout) {
  return WaitFor(socket, POLLOUT, timeout);
}

std::ptrdiff_t Receive(SocketHandle socket, char* buffer, std::size_t capacity) {
  for (;;) {
    const int got = recv(socket, buffer, LengthOf(capacity), 0);
    if (got == 0 && EndedByAbort(socket)) return kConnectionReset;
    if (got != SOCKET_ERROR) return got;
    const int error = WSAGetLastError();
    if (error == WSAEINTR) continue;
    return error == WSAECONNRESET ? kConnectionReset : kSocketFailed;
  }
}

bool PeerHasGone(SocketHandle socket) {
  const NonBlockingCall nonBlocking(socket);
  char byte;
  const int got = recv(socket, &byte, 1, MSG_PEEK);
  if (got != SOCKET_ERROR) return got == 0;
  const int error = WSAGetLastError();
  return error != WSAEWOULDBLOCK && error != WSAEINTR;
}

std::ptrdiff_t Send(SocketHandle socket, std::string_view bytes, SendMode mode) {
  int sent;
  if (mode == SendMode::NoWait) {
    const NonBlockingCall nonBlocking(socket);
    sent = send(socket, bytes.data(), LengthOf(bytes.size()), 0);
  } else {
    sent = send(socket, bytes.data(), LengthOf(bytes.size()), 0);
  }
  if (sent != SOCKET_ERROR) return sent;
  const int error = WSAGetLastError();
  if (error == WSAEINTR || (mode == SendMode::NoWait && error == WSAEWOULDBLOCK)) return 0;
  return kSocketFailed;
}

void ShutdownSocket(SocketHandle socket, ShutdownDirection direction) {
  shutdown(socket, direction == ShutdownDirection::Both ? SD_BOTH : SD_SEND);
}

void AbortOnClose(SocketHandle socket) {
  const linger abort{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
             static_cast<int>(sizeof abort));
}

void CloseSocket(SocketHandle socket) {
  closesocket(socket);
}

}  // namespace RESTClient::test
