// The OAuth component's boundary guard: an exception that would leave an
// operation of IOAuthClient becomes kOAuthOutOfMemory (std::bad_alloc) or
// kOAuthFailed; one that would leave a libcurl callback or a step that
// answers a flag, that step's failure value.
#pragma once

#include <cstdint>
#include <utility>

#include "boundary/BoundaryGuard.h"
#include "restclient/OAuthFailure.h"

namespace RESTClient::oauth {

template <class Operation>
int32_t Guarded(Operation&& operation) noexcept {
  return boundary::GuardedBy<kOAuthOutOfMemory, kOAuthFailed>(std::forward<Operation>(operation));
}

template <class Result, class Operation>
Result GuardedOr(Result failure, Operation&& operation) noexcept {
  return boundary::GuardedOr(failure, std::forward<Operation>(operation));
}

}  // namespace RESTClient::oauth
