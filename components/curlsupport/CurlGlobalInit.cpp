/*
 * Runs curl_global_init at most once per process, even with threads racing, and remembers its
 * result, so a failure is not retried.
 */
#include "curlsupport/CurlGlobalInit.h"

#include <mutex>

namespace RESTClient::curlsupport {

CURLcode CurlGlobalInitOnce() noexcept {
  static std::once_flag once;
  static CURLcode result = CURLE_FAILED_INIT;
  try {
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  } catch (...) {
    return CURLE_FAILED_INIT;
  }
  return result;
}

}  // namespace RESTClient::curlsupport
