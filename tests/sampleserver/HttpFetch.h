// A plain HTTP client for the tests, on libcurl (HttpFetchCurl.cpp), or on
// Windows, which has no libcurl, on the test support's loopback sockets
// (HttpFetchLoopback.cpp), so only to IPv4 loopback addresses: what it is
// told goes on the wire with Host (and Content-Length for a body) and
// nothing else (no Accept-Encoding, no default Content-Type), and the body
// comes back as the bytes that arrived.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HttpMessage.h"

namespace RESTClient::sampleserver::test {

struct Fetch {
  std::string method = "GET";
  std::string url;
  std::vector<HeaderField> headers;
  std::optional<std::string> body;
};

struct Fetched {
  long status = 0;  // 0: no response
  std::vector<HeaderField> headers;
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
  size_t headerCount(std::string_view name) const;
};

Fetched Send(const Fetch& fetch);

}  // namespace RESTClient::sampleserver::test
