/*
 * Performs one request on a fresh libcurl handle and collects the answer in a Fetched. While
 * curl_easy_perform runs, libcurl hands header lines to OnHeader and body bytes to OnBody, and
 * both write to that same object. The status is stored only after a successful transfer, so it
 * stays 0 on failure even if headers or part of a body arrived.
 */
#include "HttpFetch.h"

#include <curl/curl.h>

#include <memory>

namespace RESTClient::sampleserver::test {

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* target) {
  static_cast<Fetched*>(target)->body.append(data, size * count);
  // Any other count would tell libcurl to abort the transfer.
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* target) {
  auto& fetched = *static_cast<Fetched*>(target);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    fetched.headers.clear();  // a new response (after 100 Continue)
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    fetched.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  return size * count;
}

}  // namespace

Fetched Send(const Fetch& fetch) {
  // A static, so the global set-up runs once, on the first call.
  static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialized;
  Fetched fetched;
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 curl_easy_cleanup);
  curl_slist* list = nullptr;
  // libcurl's own lines, unless the test sets them.
  for (const char* suppressed : {"Accept:", "Expect:", "Content-Type:"}) {
    // A name with nothing after its colon makes libcurl leave out its own header of that name.
    list = curl_slist_append(list, suppressed);
  }
  for (const HeaderField& field : fetch.headers) {
    list = curl_slist_append(list, (field.name + ": " + field.value).c_str());
  }
  // libcurl keeps only a pointer to the list, so it has to live until the transfer is over.
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(list,
                                                                            curl_slist_free_all);
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, fetch.url.c_str());
  // Bypasses proxies for every host, including those set in the environment.
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  if (fetch.method == "HEAD") {
    // Without this libcurl would wait for the body that a HEAD answer announces but does not send.
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, fetch.method.c_str());
  }
  if (fetch.body) {
    // The bytes are not copied, and the explicit size lets a body contain NUL bytes. The method
    // set above replaces the POST that this option implies.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, fetch.body->data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(fetch.body->size()));
  }
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &fetched);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &fetched);
  if (curl_easy_perform(handle) == CURLE_OK) {
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &fetched.status);
  }
  return fetched;
}

}  // namespace RESTClient::sampleserver::test
