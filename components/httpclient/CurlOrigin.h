// URL origins for the libcurl backend, parsed with libcurl's URL parser: what
// decides where credentials may go on a redirect, and which host names are
// answered at once because they can never resolve (the rules: UrlOrigin.h).
#pragma once

#include <string>
#include <string_view>

#include "UrlOrigin.h"

namespace RESTClient::transport {

// The absolute URL that a redirect's Location names, resolved against the
// URL of the request as libcurl does when it follows one itself (blanks and
// bytes beyond ASCII percent-encoded). False when it names no URL. May throw
// std::bad_alloc.
bool ResolveLocation(const std::string& base, std::string_view location, std::string& url);

// False when libcurl cannot parse the URL. May throw std::bad_alloc.
bool ParseOrigin(const std::string& url, Origin& origin);

// Whether the URL's host lies under the special-use domain "invalid"
// (RFC 6761, 6.4). May throw std::bad_alloc.
bool IsInvalidDomain(const std::string& url);

}  // namespace RESTClient::transport
