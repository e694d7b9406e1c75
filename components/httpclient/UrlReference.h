// Resolving a redirect's Location against the URL of the request it answers
// (RFC 3986, 5.2), for the backends whose HTTP library does not do it
// (WinHTTP; libcurl resolves with its own URL parser, CurlOrigin).
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::transport {

// The absolute URL that `reference` names relative to the absolute URL
// `base`: dot segments removed, the scheme in lower case, and blanks,
// control bytes and bytes beyond ASCII percent-encoded as libcurl does when
// it follows a Location. False when `reference` names no URL (a scheme
// that is no RFC 3986 scheme) or `base` has no scheme. May throw
// std::bad_alloc.
bool ResolveReference(std::string_view base, std::string_view reference, std::string& url);

}  // namespace RESTClient::transport
