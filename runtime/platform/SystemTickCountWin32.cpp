/*
 * Answers the tick count on Windows with the system's own counter, unchanged.
 */
#include <windows.h>

#include "platform/SystemTickCount.h"

namespace RESTClient::platform {

uint32_t SystemTickCount() noexcept {
  return ::GetTickCount();
}

}  // namespace RESTClient::platform
