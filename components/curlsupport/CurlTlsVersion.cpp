#include "curlsupport/CurlTlsVersion.h"

#include <curl/curl.h>

namespace RESTClient::curlsupport {

long CurlSslVersion(int32_t tlsFloor) noexcept {
  switch (tlsFloor) {
    case kTlsFloor10:
      return CURL_SSLVERSION_TLSv1_0;
    case kTlsFloor11:
      return CURL_SSLVERSION_TLSv1_1;
    case kTlsFloor13:
      return CURL_SSLVERSION_TLSv1_3;
    case kTlsFloor12:
    default:
      return CURL_SSLVERSION_TLSv1_2;
  }
}

}  // namespace RESTClient::curlsupport
