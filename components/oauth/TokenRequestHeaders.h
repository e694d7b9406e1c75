// The header lines of a token request: Content-Type, Accept, the client's
// Authorization when it uses HTTP Basic, a User-Agent, then the request's
// extra headers. Extra headers are checked here, because a header line is
// the one place where a text of the request could change the framing of
// the exchange.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TokenRequestFields.h"

namespace RESTClient::oauth {

// 1, or kOAuthInvalidHeader when an extra header's name is no HTTP token
// (RFC 9110 5.6.2), its value holds CR, LF or NUL, or it names a header
// that HTTP (Host, Content-Length, Transfer-Encoding, Connection, Expect,
// TE, Upgrade) or the component (Content-Type, Accept, and Authorization
// when `authorization` is not empty) sets. An extra User-Agent replaces the
// component's. May throw std::bad_alloc.
int32_t BuildRequestHeaders(const std::vector<NamedText>& extra, const std::string& authorization,
                            std::vector<NamedText>& headers);

}  // namespace RESTClient::oauth
