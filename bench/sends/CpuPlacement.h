// Where the send benchmark's threads run. The loopback server shares the
// machine with the client; on the same CPU the two take turns and the
// client's figures carry the server's work and the switches between them.
// Given two CPUs or more (taskset -c 2,3 bench_sends), the server's threads
// get the first of them and the client thread the second, so each side's
// client CPU time is its own.
#pragma once

#include <optional>

namespace RESTClient::bench {

class CpuPlacement {
 public:
  // Reads the CPUs the process may run on.
  CpuPlacement();

  // Binds the calling thread (and the threads it starts from now on) to the
  // server's CPU; false when fewer than two CPUs are allowed (nothing is
  // changed then).
  bool BindForServer() const;
  // Binds the calling thread to the client's CPU; false as above.
  bool BindForClient() const;

  std::optional<int> serverCpu() const { return serverCpu_; }
  std::optional<int> clientCpu() const { return clientCpu_; }

 private:
  std::optional<int> serverCpu_;
  std::optional<int> clientCpu_;
};

}  // namespace RESTClient::bench
