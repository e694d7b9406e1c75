// The secrets of the run: the client secret and the password of the token
// request, the client's own bearer token, and the password of HTTP Basic.
// Each comes from a file named on the command line or from an environment
// variable, never from a visible argument alone (--bearer and -u
// USER:PASSWORD are taken, with a warning); the password of HTTP Basic
// also from the terminal, typed with echo off.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "HiddenInput.h"

namespace RESTClient::host {

inline constexpr const char* kClientSecretVariable = "RESTCLIENT_CLIENT_SECRET";
inline constexpr const char* kPasswordVariable = "RESTCLIENT_PASSWORD";
inline constexpr const char* kBearerTokenVariable = "RESTCLIENT_BEARER_TOKEN";

struct Credentials {
  std::optional<std::u16string> clientSecret;
  std::optional<std::u16string> password;
  std::optional<std::u16string> bearerToken;
  std::string bearerSource;  // for messages: "--bearer-file 'F'", "--bearer" or the variable
  std::optional<std::string> basicAuthorization;  // "Basic ..." of -u
};

// The environment: the value of a variable, or null when it is unset.
using Environment = std::function<const char*(const char* name)>;
// A line typed at `prompt` with echo off; nullopt without a terminal
// (HiddenInput.h).
using HiddenLineReader = std::function<std::optional<std::string>(const std::string& prompt)>;

// A file option wins over its variable. RESTCLIENT_CLIENT_SECRET is used
// with --client-id, RESTCLIENT_PASSWORD with the password grant or -u, and
// RESTCLIENT_BEARER_TOKEN unless --token-url or an Authorization header
// authorizes the request; an empty variable counts as unset. The password
// of -u comes from after its ':', else --password-file, else
// RESTCLIENT_PASSWORD, else `typed` asks for it. Throws CommandFailure
// (exit code 2) when a file cannot be read, a grant or -u lacks its
// secret, or -u meets RESTCLIENT_BEARER_TOKEN; warns on stderr when the
// token comes from --bearer or the password from -u USER:PASSWORD.
Credentials LoadCredentials(const RequestOptions& options, const Environment& environment,
                            const HiddenLineReader& typed = ReadHiddenLine);

}  // namespace RESTClient::host
