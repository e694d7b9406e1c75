// The guard at the boundary of a layer: no exception leaves an operation of
// a component's interface; one that escapes becomes the layer's failure
// value. Each layer names its values once in a guard of its own built on
// this one (the transport's TransportGuard.h, for one).
#pragma once

#include <cstdint>
#include <new>
#include <utility>

namespace RESTClient::boundary {

// Runs `operation` (which answers an int32_t result) and answers its result;
// std::bad_alloc becomes `outOfMemory`, any other exception `failed`, after
// `onEscape()` has run (it must not throw).
template <int32_t kOutOfMemory, int32_t kFailed, class Operation, class OnEscape>
int32_t GuardedBy(Operation&& operation, OnEscape&& onEscape) noexcept {
  try {
    return std::forward<Operation>(operation)();
  } catch (const std::bad_alloc&) {
    onEscape();
    return kOutOfMemory;
  } catch (...) {
    onEscape();
    return kFailed;
  }
}

template <int32_t kOutOfMemory, int32_t kFailed, class Operation>
int32_t GuardedBy(Operation&& operation) noexcept {
  return GuardedBy<kOutOfMemory, kFailed>(std::forward<Operation>(operation), [] {});
}

// For a result other than a status (a pointer, a flag): answers what
// `operation` answers, or `failure` when any exception escapes it.
template <class Result, class Operation>
Result GuardedOr(Result failure, Operation&& operation) noexcept {
  try {
    return std::forward<Operation>(operation)();
  } catch (...) {
    return failure;
  }
}

}  // namespace RESTClient::boundary
