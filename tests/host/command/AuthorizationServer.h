// A token endpoint and protected resources on one loopback server, for the
// runs of restclient with --token-url, --bearer-file and --table:
//   POST /token   client_credentials for kClientId with kClientSecret (HTTP
//                 Basic or in the body), password for kUserName with
//                 kPassword; scope "admin" is invalid_scope, a wrong
//                 password invalid_grant, a wrong client invalid_client;
//                 scope "empty" gets an empty access token, "none" none,
//                 "html" an answer that is no JSON, "slow" a token after
//                 20 s.
//                 Each token it gives is new.
//   /items, /empty, /not-json, /scalar, /echo   protected: 401 unless the
//                 request carries "Bearer " and the last token given (or
//                 kStaticToken); /echo answers the request's body as text
//   /refusing     401 whatever the request carries
//   /missing      404
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "support/LoopbackServer.h"

namespace RESTClient::test {

inline constexpr const char* kClientId = "shop-client";
// Characters that Basic and form encoding must carry exactly.
inline constexpr const char* kClientSecret = "cs-9f:2 x&y+z%";
// The HTTP Basic credentials of kClientId and kClientSecret: each
// form-encoded ("cs-9f%3A2+x%26y%2Bz%25"), then joined by ':' and Base64
// (RFC 6749 2.3.1).
inline constexpr const char* kClientBasicCredentials =
    "Basic c2hvcC1jbGllbnQ6Y3MtOWYlM0EyK3glMjZ5JTJCeiUyNQ==";
inline constexpr const char* kUserName = "alice";
inline constexpr const char* kPassword = "pw-wonder land&=%";
// A bearer token known to the protected resources without /token.
inline constexpr const char* kStaticToken = "static-bearer-4711";

inline constexpr const char* kItemsJson =
    R"([{"id":1,"name":"desk","price":120.5},{"id":2,"name":"lamp","price":19}])";

// The fields of an application/x-www-form-urlencoded body, decoded.
std::map<std::string, std::string> FormFields(const std::string& body);

class AuthorizationServer {
 public:
  AuthorizationServer();

  std::string url(const std::string& path) const { return server_.url(path); }
  // The last token that /token gave; empty before the first.
  std::string lastToken() const;
  // The requests that came to /token, and to any other path.
  std::vector<RecordedRequest> tokenRequests() const;
  std::vector<RecordedRequest> resourceRequests() const;

 private:
  ScriptedResponse Answer(const RecordedRequest& request);
  ScriptedResponse Token(const RecordedRequest& request);
  ScriptedResponse Resource(const RecordedRequest& request);

  mutable std::mutex mutex_;
  int tokensGiven_ = 0;
  std::string lastToken_;
  LoopbackServer server_;
};

}  // namespace RESTClient::test
