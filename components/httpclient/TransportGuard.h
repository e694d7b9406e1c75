// The transport's boundary guard: an exception that would leave an
// operation of IHttpClient becomes kTransportOutOfMemory (std::bad_alloc)
// or kTransportFailed.
#pragma once

#include <cstdint>
#include <utility>

#include "boundary/BoundaryGuard.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::transport {

template <class Operation>
int32_t Guarded(Operation&& operation) noexcept {
  return boundary::GuardedBy<kTransportOutOfMemory, kTransportFailed>(
      std::forward<Operation>(operation));
}

// `onEscape` runs first when an exception escapes (it must not throw).
template <class Operation, class OnEscape>
int32_t Guarded(Operation&& operation, OnEscape&& onEscape) noexcept {
  return boundary::GuardedBy<kTransportOutOfMemory, kTransportFailed>(
      std::forward<Operation>(operation), std::forward<OnEscape>(onEscape));
}

}  // namespace RESTClient::transport
