// The data-bound object component's boundary guard: an exception that would
// leave an import becomes kGridletOutOfMemory (std::bad_alloc) or
// kGridletFailed; one that would leave an export or a check, its failure
// value.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "boundary/BoundaryGuard.h"
#include "restclient/GridletStatus.h"

namespace RESTClient::gridlet {

template <class Operation>
int32_t Guarded(Operation&& operation) noexcept {
  return boundary::GuardedBy<kGridletOutOfMemory, kGridletFailed>(
      std::forward<Operation>(operation));
}

// The parse also tells std::length_error (a count beyond an index, or a text
// beyond a string) apart: kGridletTooLarge.
template <class Operation>
int32_t GuardedParse(Operation&& operation) noexcept {
  return Guarded([&]() -> int32_t {
    try {
      return std::forward<Operation>(operation)();
    } catch (const std::length_error&) {
      return kGridletTooLarge;
    }
  });
}

// A result other than a status (an export's text, a check's verdict) is
// `failure` for any exception: out of memory, or a text beyond the string's
// limit.
template <class Result, class Operation>
Result GuardedOr(Result failure, Operation&& operation) noexcept {
  return boundary::GuardedOr(failure, std::forward<Operation>(operation));
}

}  // namespace RESTClient::gridlet
