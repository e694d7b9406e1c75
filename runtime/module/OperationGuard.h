// The module's boundary guard: no exception leaves an operation of
// IRestClient. One that escapes, std::bad_alloc among them, becomes
// kStatusFailed: the module has no status of its own for memory.
#pragma once

#include <cstdint>
#include <utility>

#include "boundary/BoundaryGuard.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

template <class Operation>
int32_t GuardedOperation(Operation&& operation) noexcept {
  return boundary::GuardedBy<kStatusFailed, kStatusFailed>(std::forward<Operation>(operation));
}

// `onEscape` runs first when an exception escapes (it must not throw).
template <class Operation, class OnEscape>
int32_t GuardedOperation(Operation&& operation, OnEscape&& onEscape) noexcept {
  return boundary::GuardedBy<kStatusFailed, kStatusFailed>(std::forward<Operation>(operation),
                                                           std::forward<OnEscape>(onEscape));
}

}  // namespace RESTClient
