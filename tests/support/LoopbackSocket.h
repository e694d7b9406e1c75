// The few socket calls that the test servers and their clients make, all
// on 127.0.0.1 (a client may reach another loopback address): POSIX sockets on Linux
// (LoopbackSocketPosix.cpp), Winsock on Windows (LoopbackSocketWin32.cpp). Sockets stay blocking;
// the waits take a timeout, so that a server looks at its stop flag between two of them. No call
// raises a signal, and no socket is inherited by a child process.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace RESTClient::test {

#if defined(_WIN32)
using SocketHandle = std::uintptr_t;  // a Winsock SOCKET
inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};
#else
using SocketHandle = int;  // a file descriptor
inline constexpr SocketHandle kNoSocket = -1;
#endif

// A TCP socket bound to 127.0.0.1 on a free port (written to `port`):
// listening when `listening`, else bound only, so that connections to the
// port are refused while it lives. Throws std::runtime_error, its message
// starting with `owner`, when that fails.
SocketHandle BindLoopback(bool listening, uint16_t& port, const char* owner);
// A connection to `address`:`port`, `address` an IPv4 one in 127.0.0.0/8;
// kNoSocket when refused or failed, or for any other address.
SocketHandle ConnectLoopback(uint16_t port, const char* address = "127.0.0.1");
// The next connection of a listening socket; kNoSocket when there is none.
SocketHandle AcceptConnection(SocketHandle listening);

enum class Readiness { Ready, TimedOut, Failed };
// Waits at most `timeout` until a read would not block: bytes, the end of
// the stream, or a connection to accept. An interrupted wait is TimedOut.
Readiness WaitReadable(SocketHandle socket, std::chrono::milliseconds timeout);
// Waits at most `timeout` until a send would not block; Failed also when
// the connection has failed or hung up.
Readiness WaitWritable(SocketHandle socket, std::chrono::milliseconds timeout);

// What Receive gives besides a count of bytes (> 0) or the end of the
// stream (0).
inline constexpr std::ptrdiff_t kSocketFailed = -1;
inline constexpr std::ptrdiff_t kConnectionReset = -2;  // the peer aborted (RST)
// Reads at most `capacity` bytes, waiting for the first one.
std::ptrdiff_t Receive(SocketHandle socket, char* buffer, std::size_t capacity);
// Whether the peer has ended or aborted the connection, looked at without
// waiting and without taking a byte.
bool PeerHasGone(SocketHandle socket);

enum class SendMode {
  Wait,    // until the socket has taken at least one byte
  NoWait,  // what it takes at once; 0 when it takes nothing now
};
// Bytes taken (> 0), 0 (NoWait only, or an interrupted call: try again),
// or kSocketFailed.
std::ptrdiff_t Send(SocketHandle socket, std::string_view bytes, SendMode mode);
// Sends every byte, waiting as needed; false when the connection failed.
inline bool SendAll(SocketHandle socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::ptrdiff_t sent = Send(socket, bytes, SendMode::Wait);
    if (sent < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Sends every byte as the peer takes them, looking at `stopping` between
// waits of at most `step`, so that a server stops even while a peer reads
// nothing (a shut-down socket does not end a blocked send under Wine).
// False when the connection failed or `stopping` was set.
inline bool SendAllUnlessStopping(SocketHandle socket, std::string_view bytes,
                                  const std::atomic<bool>& stopping,
                                  std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
  while (!bytes.empty()) {
    if (stopping.load()) return false;
    const Readiness ready = WaitWritable(socket, step);
    if (ready == Readiness::Failed) return false;
    if (ready == Readiness::TimedOut) continue;
    const std::ptrdiff_t sent = Send(socket, bytes, SendMode::NoWait);
    if (sent == 0) continue;
    if (sent < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

enum class ShutdownDirection { Sending, Both };
// Ends one or both directions; the waits on the socket see it at once.
void ShutdownSocket(SocketHandle socket, ShutdownDirection direction);
// Makes the close of the socket abort the connection (RST) rather than end
// it in order (FIN).
void AbortOnClose(SocketHandle socket);
void CloseSocket(SocketHandle socket);

}  // namespace RESTClient::test
