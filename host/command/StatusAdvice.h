// What the person can do about a failed operation.
#pragma once

#include <cstdint>

#include "StatusMessages.h"

namespace RESTClient::host {

// nullptr when there is no advice for `status` in `context`.
const char* StatusAdvice(int32_t status, FailureContext context);

}  // namespace RESTClient::host
