/*
 * Picks the two lowest CPUs the process is allowed when constructed, and later pins the calling
 * thread to one of them.
 */
#include "CpuPlacement.h"

#include <pthread.h>
#include <sched.h>

namespace RESTClient::bench {
namespace {

bool BindCallingThread(std::optional<int> cpu) {
  if (!cpu) return false;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(static_cast<size_t>(*cpu), &set);
  return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

}  // namespace

CpuPlacement::CpuPlacement() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  std::optional<int> first;
  std::optional<int> second;
  // Stops at the second hit: with CPUs 2, 3 and 5 allowed, the server gets 2 and the client 3.
  for (int cpu = 0; cpu < CPU_SETSIZE && !second; ++cpu) {
    if (!CPU_ISSET(static_cast<size_t>(cpu), &allowed)) continue;
    if (!first) {
      first = cpu;
    } else {
      second = cpu;
    }
  }
  // Both CPUs are set or neither, so one side is never pinned alone.
  if (!second) return;
  serverCpu_ = first;
  clientCpu_ = second;
}

bool CpuPlacement::BindForServer() const {
  return BindCallingThread(serverCpu_);
}

bool CpuPlacement::BindForClient() const {
  return BindCallingThread(clientCpu_);
}

}  // namespace RESTClient::bench
