// An absolute http or https URL taken apart into what a connection and a
// request need: scheme, host, port and request target. The backends whose
// HTTP library takes these parts one by one (WinHTTP) use it; libcurl
// parses URLs itself (CurlOrigin).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "UrlOrigin.h"

namespace RESTClient::transport {

struct HttpUrlParts {
  bool secure = false;  // https
  // Percent-decoded, ASCII letters in lower case, bytes beyond ASCII as in
  // the URL (UTF-8, for the library's IDN support); an IPv6 address without
  // its brackets.
  std::string host;
  bool ipv6 = false;  // the host is an IPv6 address
  uint16_t port = 0;  // the scheme's default when the URL names none
  // Path and query as they are in the URL ("/" when it has no path); the
  // fragment is no part of it.
  std::string target;
};

// `url`: "http" or "https" in any case, "://", an authority (user
// information is skipped), then path, query and fragment. False for any
// other scheme, no host, a host that no connection can go to (a blank,
// control or delimiter character, once decoded), a bad percent sequence
// in it, or a port that is no number from 1 to 65535. May throw
// std::bad_alloc.
bool SplitHttpUrl(std::string_view url, HttpUrlParts& parts);

// The origin of such a URL; false where SplitHttpUrl is. May throw
// std::bad_alloc.
bool HttpUrlOrigin(const std::string& url, Origin& origin);

}  // namespace RESTClient::transport
