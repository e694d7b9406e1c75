// libcurl's process-wide setup.
#pragma once

#include <curl/curl.h>

namespace RESTClient::curlsupport {

// curl_global_init is not thread-safe: it runs once per process (per
// component: each links its own copy) and is never undone, since the
// component stays loaded until the process ends. Answers its result.
CURLcode CurlGlobalInitOnce() noexcept;

}  // namespace RESTClient::curlsupport
