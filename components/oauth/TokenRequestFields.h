// What the component takes from the host's token request: every text copied
// at once and converted to UTF-8, the options checked. Nothing is read from
// the host's object after ReadTokenRequest.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "restclient/ITokenRequest.h"

namespace RESTClient::oauth {

struct NamedText {
  std::string name;   // UTF-8
  std::string value;  // UTF-8
};

struct TokenRequestFields {
  // Unset texts are nullopt; an empty text is set.
  std::optional<std::string> tokenLocation;  // OptionalTextB
  std::optional<std::string> grantType;
  std::optional<std::string> clientId;
  std::optional<std::string> clientSecret;
  std::optional<std::string> scope;  // OptionalTextA
  std::optional<std::string> userName;
  std::optional<std::string> password;
  std::array<std::optional<std::string>, kTokenRequestValueCount> values;
  std::array<std::optional<std::string>, kTokenRequestValueCount> valueNames;
  std::vector<NamedText> bodyParameters;
  std::vector<NamedText> headers;
  int32_t clientAuthentication = kClientAuthenticationBasic;
  int32_t secureProtocol = kSecureProtocolDefault;
  int32_t timeoutSeconds = kTokenRequestDefaultTimeout;
};

// 1, or kOAuthInvalidText, kOAuthInvalidParameter, kOAuthInvalidHeader,
// kOAuthInvalidOption. May throw std::bad_alloc.
int32_t ReadTokenRequest(ITokenRequest& request, TokenRequestFields& fields);

}  // namespace RESTClient::oauth
