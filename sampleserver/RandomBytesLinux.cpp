/*
 * Fills the buffer from getrandom, looping because one call may give fewer bytes than asked.
 */
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "RandomBytes.h"

namespace RESTClient::sampleserver {

void FillRandom(uint8_t* bytes, size_t count) {
  size_t filled = 0;
  while (filled < count) {
    const ssize_t got = getrandom(bytes + filled, count - filled, 0);
    if (got < 0) {
      // A signal interrupted the call before it gave any bytes, so it is repeated.
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom failed");
    }
    filled += static_cast<size_t>(got);
  }
}

}  // namespace RESTClient::sampleserver
