// The command-line options of the token requests that the tests make, with
// their secrets in files of their own.
#pragma once

#include <string>
#include <vector>

#include "AuthorizationServer.h"
#include "TempFile.h"

namespace RESTClient::test {

struct SecretFiles {
  TempFile clientSecret{std::string(kClientSecret) + "\n"};
  TempFile password{std::string(kPassword) + "\n"};
  TempFile staticToken{std::string(kStaticToken) + "\n"};
};

// client_credentials for kClientId with the secret from its file.
inline std::vector<std::string> ClientCredentialsOptions(const AuthorizationServer& server,
                                                         const SecretFiles& files) {
  return {"--token-url", server.url("/token"),   "--client-id",
          kClientId,     "--client-secret-file", files.clientSecret.path()};
}

// The password grant for kUserName, a public client.
inline std::vector<std::string> PasswordOptions(const AuthorizationServer& server,
                                                const SecretFiles& files) {
  return {"--token-url", server.url("/token"), "--grant-type",       "password", "--user",
          kUserName,     "--password-file",    files.password.path()};
}

inline std::vector<std::string> Joined(std::vector<std::string> first,
                                       const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace RESTClient::test
