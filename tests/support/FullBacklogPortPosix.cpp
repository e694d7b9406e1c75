/*
 * Listens on a loopback port without ever accepting, and opens connections to it until one gets no
 * answer. Those sockets stay open for the object's life, since they are what keeps the queue full.
 */
#include "FullBacklogPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace RESTClient::test {

// Linux holds backlog + 1 connections that nobody accepts.
FullBacklogPort::FullBacklogPort() {
  listening_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is left at 0 for the system to choose; getsockname writes the choice into `address`,
  // which the connects below reuse.
  if (listening_ < 0 || bind(listening_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listening_, 0) != 0 ||
      getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listening_ >= 0) close(listening_);
    throw std::runtime_error("FullBacklogPort: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Connects until one stays unanswered: the queue is then full.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (client < 0) break;
    clients_.push_back(client);
    if (connect(client, reinterpret_cast<sockaddr*>(&address), length) == 0) continue;
    pollfd wait{client, POLLOUT, 0};
    // Half a second without an answer counts as full; an answered connect leads to another
    // attempt.
    if (poll(&wait, 1, 500) == 0) return;
  }
  // A constructor that throws gets no destructor call, so the sockets are closed here.
  for (const int client : clients_) close(client);
  close(listening_);
  throw std::runtime_error("FullBacklogPort: the accept queue does not fill");
}

FullBacklogPort::~FullBacklogPort() {
  for (const int client : clients_) close(client);
  close(listening_);
}

}  // namespace RESTClient::test
