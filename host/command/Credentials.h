// The secrets of the run: the client secret and the password of the token
// request, and the client's own bearer token. Each comes from a file named
// on the command line or from an environment variable, never from a visible
// argument alone (--bearer is taken, with a warning).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "CommandLine.h"

namespace RESTClient::host {

inline constexpr const char* kClientSecretVariable = "RESTCLIENT_CLIENT_SECRET";
inline constexpr const char* kPasswordVariable = "RESTCLIENT_PASSWORD";
inline constexpr const char* kBearerTokenVariable = "RESTCLIENT_BEARER_TOKEN";

struct Credentials {
  std::optional<std::u16string> clientSecret;
  std::optional<std::u16string> password;
  std::optional<std::u16string> bearerToken;
  std::string bearerSource;  // for messages: "--bearer-file 'F'", "--bearer" or the variable
};

// The environment: the value of a variable, or null when it is unset.
using Environment = std::function<const char*(const char* name)>;

// A file option wins over its variable. RESTCLIENT_CLIENT_SECRET is used
// with --client-id, RESTCLIENT_PASSWORD with the password grant, and
// RESTCLIENT_BEARER_TOKEN unless --token-url or an Authorization header
// authorizes the request; an empty variable counts as unset. Throws
// CommandFailure (exit code 2) when a file cannot be read or a grant lacks
// its secret; warns on stderr when the token comes from --bearer.
Credentials LoadCredentials(const RequestOptions& options, const Environment& environment);

}  // namespace RESTClient::host
