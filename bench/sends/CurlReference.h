// The reference of the send benchmarks: libcurl used directly, one easy
// handle reused for every request (so the connection is kept alive), the
// body collected into a string as any caller would. The request carries the
// same header lines as the module's (Host, User-Agent, Accept), so that both
// sides put the same bytes on the wire.
#pragma once

#include <curl/curl.h>

#include <string>

namespace RESTClient::bench {

class CurlReference {
 public:
  // `url` is the one every Get asks for.
  explicit CurlReference(const std::string& url);
  ~CurlReference();
  CurlReference(const CurlReference&) = delete;
  CurlReference& operator=(const CurlReference&) = delete;

  // One GET; false unless it was answered with 200.
  bool Get();
  const std::string& body() const noexcept { return body_; }

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self) noexcept;

  CURL* handle_;
  std::string url_;
  std::string body_;
};

}  // namespace RESTClient::bench
