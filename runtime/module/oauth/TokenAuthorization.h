// Requests that carry an access token obtained for a host's token request
// (from the token manager's cache, else from the OAuth component).
#pragma once

#include <cstdint>

#include "module/databound/Fetch.h"
#include "module/request/HeaderEditor.h"

namespace RESTClient {

class ITokenRequest;

// Puts a token for `request` into the Authorization header; false when none
// can be obtained.
bool AuthorizeWith(HeaderEditor headers, ITokenRequest* request);

// Drops the cached token of `request` when the send it went with was
// answered 401; returns `sent`.
int32_t ForgetRefusedToken(IHttpClient& transport, ITokenRequest* request, int32_t sent);

// The request with a token obtained for `tokenRequest`, one retry after 401.
FetchResult AuthorizedFetch(IHttpClient& transport, const FetchRequest& request,
                            ITokenRequest* tokenRequest);

}  // namespace RESTClient
