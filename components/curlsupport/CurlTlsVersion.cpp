/*
 * Maps a TLS floor to libcurl's constant, which sets a minimum rather than an exact version; an
 * unknown floor gets TLS 1.2, not an error.
 */
#include "curlsupport/CurlTlsVersion.h"

#include <curl/curl.h>

#include "restclient/TlsMinimum.h"

namespace RESTClient::curlsupport {

long CurlSslVersion(int32_t tlsFloor) noexcept {
  switch (tlsFloor) {
    case kTlsMinimum10:
      return CURL_SSLVERSION_TLSv1_0;
    case kTlsMinimum11:
      return CURL_SSLVERSION_TLSv1_1;
    case kTlsMinimum13:
      return CURL_SSLVERSION_TLSv1_3;
    case kTlsMinimum12:
    default:
      return CURL_SSLVERSION_TLSv1_2;
  }
}

}  // namespace RESTClient::curlsupport
