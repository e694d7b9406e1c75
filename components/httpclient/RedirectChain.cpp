/*
 * Holds the request to send now and rewrites it at each followed redirect. Follow first checks the
 * count, the scheme and the target's origin, and changes members only once all three have passed.
 */
#include "RedirectChain.h"

#include <algorithm>
#include <utility>

#include "AsciiText.h"
#include "http/HttpStatus.h"
#include "restclient/CredentialNames.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::transport {

namespace {

constexpr size_t kLeastRedirectDrainBytes = size_t{1024} * 1024;

bool NamesHttpOrHttps(std::string_view url) noexcept {
  return url.substr(0, 7) == "http://" || url.substr(0, 8) == "https://";
}

}  // namespace

bool IsFollowedRedirect(int32_t status) noexcept {
  return status == http::kMovedPermanently || status == http::kFound || status == http::kSeeOther ||
         status == http::kTemporaryRedirect || status == http::kPermanentRedirect;
}

bool BecomesGet(int32_t status, std::string_view method) noexcept {
  if (status == http::kSeeOther) return method != "HEAD";
  return (status == http::kMovedPermanently || status == http::kFound) && method == "POST";
}

bool StaysWithTheFirstOrigin(std::string_view name) noexcept {
  return IsCredentialName(name) || EqualsIgnoringAsciiCase(name, "Host");
}

size_t RedirectDrainLimit(size_t responseLimit) noexcept {
  return std::max(responseLimit, kLeastRedirectDrainBytes);
}

// Keeps a reference to `request` and a pointer to its URL, so the request must outlive the chain.
RedirectChain::RedirectChain(const ExchangeRequest& request, OriginOf originOf)
    : request_(request),
      originOf_(originOf),
      url_(&request.url),
      method_(request.method),
      hasBody_(request.hasBody) {}

int32_t RedirectChain::Follow(int32_t status, std::string location) {
  if (redirects_ == kTransportMaxRedirects) return kTransportTooManyRedirects;
  if (!NamesHttpOrHttps(location)) return kTransportRedirectRefused;
  Origin next;
  if (!originOf_(location, next)) return kTransportBadUrl;
  if (redirects_ == 0) firstFound_ = originOf_(request_.url, first_);
  // Compared with the first origin, not the previous one: going from A to B and back to A drops
  // the credentials at B and allows them again at A. A first origin that cannot be found counts as
  // different.
  dropCredentials_ = !firstFound_ || !SameOrigin(first_, next);
  redirectUrl_ = std::move(location);
  url_ = &redirectUrl_;
  // The change lasts: a POST turned into GET by a 303 stays a GET without a body on a later 307.
  if (BecomesGet(status, method_)) {
    method_ = "GET";
    hasBody_ = false;
  }
  ++redirects_;
  return 1;
}

}  // namespace RESTClient::transport
