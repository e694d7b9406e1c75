// What -v shows of headers and URLs: credentials and anything named like a
// secret are replaced by "…", so that a log of a run can be shared.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::host {

// Authorization, Proxy-Authorization, Cookie and Set-Cookie, and any name
// that holds "auth", "token", "secret", "password", "passwd" or "key" (as
// in X-API-Key, X-Auth), in any letter case: the set of the SDK's
// restclient/CredentialNames.h, the headers the transport keeps from
// another origin.
bool IsSecretName(std::string_view name);

// "Name: value" with the value of a secret header masked; an Authorization
// value keeps its scheme: "Authorization: Bearer …".
std::string MaskedHeaderLine(std::string_view line);

// The URL with the password of its user information and the values of
// query parameters named like a secret masked.
std::string MaskedUrl(std::string_view url);

}  // namespace RESTClient::host
