// Redirects as the component follows them, whatever the backend: which
// answers are followed, how the method changes (as browsers do it), which
// request lines stay with the first origin, and the requests of one
// exchange from the first to the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "HttpExchange.h"
#include "UrlOrigin.h"

namespace RESTClient::transport {

// 301, 302, 303, 307 and 308 (when the answer names a Location).
bool IsFollowedRedirect(int32_t status) noexcept;

// POST becomes GET on 301, 302 and 303; every other method but HEAD on 303.
bool BecomesGet(int32_t status, std::string_view method) noexcept;

// The caller's lines that go only to the origin of the first request:
// credentials (IsCredentialName) and a Host the caller set (it names that
// origin).
bool StaysWithTheFirstOrigin(std::string_view name) noexcept;

// How much of a followed redirect's body is read and dropped, so that the
// connection can serve the next request: the response limit, at least
// 1 MiB. Past that the connection is given up instead.
size_t RedirectDrainLimit(size_t responseLimit) noexcept;

// The requests of one exchange: the first, then one per redirect followed,
// at most kTransportMaxRedirects of them.
class RedirectChain {
 public:
  // How the backend finds the origin of a URL, with the parser of its HTTP
  // library; false when it is no URL that the backend can use. May throw
  // std::bad_alloc.
  using OriginOf = bool (*)(const std::string& url, Origin& origin);

  // May throw std::bad_alloc.
  RedirectChain(const ExchangeRequest& request, OriginOf originOf);
  RedirectChain(const RedirectChain&) = delete;
  RedirectChain& operator=(const RedirectChain&) = delete;

  // The request to send now.
  const std::string& url() const noexcept { return *url_; }
  const std::string& method() const noexcept { return method_; }
  bool hasBody() const noexcept { return hasBody_; }
  // Another origin than the first request's: the lines that
  // StaysWithTheFirstOrigin names stay out.
  bool dropCredentials() const noexcept { return dropCredentials_; }

  // The request now sent was answered with the followed redirect `status`
  // to `location`, an absolute URL with a lower-case scheme. 1 when the
  // next request is set up; kTransportTooManyRedirects,
  // kTransportRedirectRefused (a scheme other than http and https) or
  // kTransportBadUrl (no URL the backend can use) when the exchange ends
  // here. May throw std::bad_alloc.
  int32_t Follow(int32_t status, std::string location);

 private:
  const ExchangeRequest& request_;
  OriginOf originOf_;
  const std::string* url_;
  std::string redirectUrl_;  // where the requests after the first go
  std::string method_;
  bool hasBody_;
  bool dropCredentials_ = false;
  int32_t redirects_ = 0;
  // The first request's origin, found once a redirect needs it.
  Origin first_;
  bool firstFound_ = false;
};

}  // namespace RESTClient::transport
