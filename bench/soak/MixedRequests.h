// The requests of the soak, in a fixed cycle of ten on one client: sends
// with and without bodies, request bodies in two charsets, gzip, response
// charsets (ISO-8859-1, Shift_JIS, a detected UTF-16), response headers read
// one by one and as a block, a 204, and a retrieval into a DataTable through
// the data-bound object component. Every request starts from cleared
// request headers and sets one of its own. Each answer is checked, so a soak that
// keeps its memory by doing less is caught.
#pragma once

#include <cstddef>
#include <string>

#include "SoakServer.h"
#include "restclient/IRestClient.h"

namespace RESTClient::bench {

inline constexpr size_t kRequestKinds = 10;

class MixedRequests {
 public:
  MixedRequests(IRestClient& client, const SoakServer& server);

  // Makes request number `n` (its kind is n % kRequestKinds); false with
  // `failure` set when the answer is not the expected one.
  bool Make(size_t n, std::string& failure);

 private:
  bool Get(const char* path, const std::u16string& expected, std::string& failure);
  bool Echo(const char16_t* method, const char16_t* contentType, std::string& failure);
  bool Headers(std::string& failure);
  bool Delete(std::string& failure);
  bool Retrieve(std::string& failure);
  bool DetectedText(std::string& failure);
  std::u16string Url(const char* path) const;

  IRestClient& client_;
  const SoakServer& server_;
};

}  // namespace RESTClient::bench
