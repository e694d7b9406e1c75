#include "CurlReference.h"

namespace RESTClient::bench {

namespace {
constexpr char kUserAgent[] = "restclient/0.1";
}  // namespace

CurlReference::CurlReference(const std::string& url) : handle_(curl_easy_init()), url_(url) {
  if (handle_ == nullptr) return;
  curl_easy_setopt(handle_, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
  // The request the module's transport sends: libcurl's own Host and
  // "Accept: */*", and the transport's User-Agent.
  curl_easy_setopt(handle_, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlReference::OnBody);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
}

CurlReference::~CurlReference() {
  if (handle_ != nullptr) curl_easy_cleanup(handle_);
}

bool CurlReference::Get() {
  if (handle_ == nullptr) return false;
  body_.clear();
  if (curl_easy_perform(handle_) != CURLE_OK) return false;
  long status = 0;
  curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
  return status == 200;
}

size_t CurlReference::OnBody(char* data, size_t size, size_t count, void* self) noexcept {
  try {
    static_cast<CurlReference*>(self)->body_.append(data, size * count);
  } catch (...) {
    return 0;  // ends the transfer with an error
  }
  return size * count;
}

}  // namespace RESTClient::bench
