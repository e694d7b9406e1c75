// The libcurl backend of TokenEndpoint.h (Linux), the only file of the
// component that includes libcurl. Every call uses an easy handle of its
// own, so no connection, cookie or credential outlives one token exchange.
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <new>

#include "OAuthFailure.h"
#include "TokenEndpoint.h"

namespace RESTClient::oauth {

namespace {

// curl_global_init is not thread-safe; once per process, never undone (the
// component stays loaded until the process ends).
CURLcode GlobalInitOnce() noexcept {
  static std::once_flag once;
  static CURLcode result = CURLE_FAILED_INIT;
  try {
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  } catch (...) {
    return CURLE_FAILED_INIT;
  }
  return result;
}

struct Transfer {
  std::string* body = nullptr;
  bool tooLarge = false;
  bool outOfMemory = false;
};

size_t OnBodyBytes(char* data, size_t size, size_t count, void* userData) noexcept {
  auto& transfer = *static_cast<Transfer*>(userData);
  const size_t total = size * count;
  if (total > kOAuthAnswerLimit - transfer.body->size()) {
    transfer.tooLarge = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  try {
    transfer.body->append(data, total);
  } catch (...) {
    transfer.outOfMemory = true;
    return 0;
  }
  return total;
}

long CurlTlsVersion(int32_t secureProtocol) noexcept {
  switch (secureProtocol) {
    case kSecureProtocolTls10:
      return CURL_SSLVERSION_TLSv1_0;
    case kSecureProtocolTls11:
      return CURL_SSLVERSION_TLSv1_1;
    case kSecureProtocolTls13:
      return CURL_SSLVERSION_TLSv1_3;
    default:
      return CURL_SSLVERSION_TLSv1_2;
  }
}

int32_t MapCurlCode(CURLcode code) noexcept {
  switch (code) {
    case CURLE_OK:
      return 1;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kOAuthDnsFailed;
    case CURLE_COULDNT_CONNECT:
      return kOAuthConnectFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return kOAuthTlsFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return kOAuthTimedOut;
    case CURLE_FILESIZE_EXCEEDED:
      return kOAuthAnswerTooLarge;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return kOAuthBadTokenLocation;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return kOAuthConnectionLost;
    case CURLE_OUT_OF_MEMORY:
      return kOAuthOutOfMemory;
    default:
      return kOAuthTransportFailed;
  }
}

struct HandleDeleter {
  void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using HandlePtr = std::unique_ptr<CURL, HandleDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

bool Append(SlistPtr& list, const std::string& line) noexcept {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) return false;
  list.release();
  list.reset(grown);
  return true;
}

// The caller's lines, then "Expect:" so that libcurl adds no
// "Expect: 100-continue" of its own. libcurl's form for "Name:" with an
// empty value is "Name;".
bool BuildHeaderList(const std::vector<NamedText>& headers, SlistPtr& list) {
  std::string line;
  for (const NamedText& header : headers) {
    line.assign(header.name);
    if (header.value.empty()) {
      line += ';';
    } else {
      line += ": ";
      line += header.value;
    }
    if (!Append(list, line)) return false;
  }
  return Append(list, "Expect:");
}

CURLcode SetUp(CURL* h, const EndpointRequest& request, curl_slist* headers,
               Transfer& transfer) noexcept {
  CURLcode rc = CURLE_OK;
  auto set = [&rc](CURLcode result) {
    if (rc == CURLE_OK) rc = result;
  };
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(h, CURLOPT_SSLVERSION, CurlTlsVersion(request.secureProtocol)));
  set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(kOAuthConnectTimeoutSeconds)));
  set(curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds)));
  set(curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kOAuthAnswerLimit)));
  set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBodyBytes));
  set(curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer));
  set(curl_easy_setopt(h, CURLOPT_URL, request.url.c_str()));
  set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers));
  set(curl_easy_setopt(h, CURLOPT_POST, 1L));
  set(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size())));
  set(curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str()));
  return rc;
}

}  // namespace

int32_t PostToTokenEndpoint(const EndpointRequest& request, EndpointAnswer& answer) noexcept {
  answer.status = 0;
  answer.body.clear();
  if (GlobalInitOnce() != CURLE_OK) return kOAuthFailed;
  HandlePtr handle(curl_easy_init());
  if (!handle) return kOAuthFailed;
  SlistPtr headers;
  bool built = false;
  try {
    built = BuildHeaderList(request.headers, headers);
  } catch (...) {
    built = false;
  }
  if (!built) return kOAuthOutOfMemory;

  Transfer transfer;
  transfer.body = &answer.body;
  CURLcode rc = SetUp(handle.get(), request, headers.get(), transfer);
  if (rc == CURLE_OK) rc = curl_easy_perform(handle.get());
  int32_t result = MapCurlCode(rc);
  if (rc == CURLE_WRITE_ERROR && transfer.tooLarge) result = kOAuthAnswerTooLarge;
  if (rc == CURLE_WRITE_ERROR && transfer.outOfMemory) result = kOAuthOutOfMemory;
  if (result == 1) {
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int32_t>(status);
  } else {
    answer.body.clear();
  }
  return result;
}

}  // namespace RESTClient::oauth
