/*
 * Carries the command line's token options and the separately held secrets over into a
 * TokenRequest, and describes the same options for verbose output. The two functions share
 * GrantTypeName, so the grant shown is the grant sent.
 */
#include "TokenRequestSetup.h"

#include "CommandFailure.h"
#include "SecretMask.h"
#include "Utf8.h"
#include "restclient/ITokenRequest.h"

namespace RESTClient::host {

namespace {

std::u16string_view GrantTypeName(GrantType grant) {
  switch (grant) {
    case GrantType::kPassword:
      return u"password";
    case GrantType::kClientCredentials:
      break;
  }
  return u"client_credentials";
}

// The result refers to the characters of `text` and copies nothing, so `text` must outlive every
// use of the view. An absent option stays absent and does not become an empty string.
TokenRequest::OptionalText View(const std::optional<std::u16string>& text) {
  if (!text) return std::nullopt;
  return std::u16string_view(*text);
}

}  // namespace

void DescribeTokenRequest(const RequestOptions& options, const TokenOptions& token,
                          const Credentials& credentials, TokenRequest& request) {
  request.setTokenLocation(token.tokenUrl);
  request.setGrantType(GrantTypeName(token.grantType));
  request.setClientId(View(token.clientId));
  request.setClientSecret(View(credentials.clientSecret));
  // User name and password are set for the password grant only; with client_credentials they are
  // left out even when given.
  if (token.grantType == GrantType::kPassword) {
    request.setUserName(View(token.userName));
    request.setPassword(View(credentials.password));
  }
  request.setScope(View(token.scope));
  // The values come checked from the command line; a refusal is a fault here.
  const bool accepted = (!token.clientAuthentication ||
                         request.setClientAuthentication(*token.clientAuthentication)) &&
                        (!options.timeoutSeconds || request.setTimeout(*options.timeoutSeconds)) &&
                        (!options.tlsMinimum || request.setSecureProtocol(*options.tlsMinimum));
  // The chain above stops at the first refused option, and options that were not given are skipped
  // and count as accepted.
  if (!accepted) throw CommandFailure(kExitModule, "the token request refused an option");
}

// Takes no Credentials, so the client secret and password cannot end up in this text; the URL goes
// through MaskedUrl.
std::string DescribeTokenOptions(const TokenOptions& token) {
  std::string text = "token request: " + Utf8FromUtf16(GrantTypeName(token.grantType)) +
                     " grant at " + MaskedUrl(Utf8FromUtf16(token.tokenUrl));
  if (token.clientId) text += ", client id " + Utf8FromUtf16(*token.clientId);
  if (token.userName) text += ", user " + Utf8FromUtf16(*token.userName);
  if (token.scope) text += ", scope '" + Utf8FromUtf16(*token.scope) + "'";
  if (token.clientAuthentication) {
    text += *token.clientAuthentication == kClientAuthenticationBody
                ? ", client authentication in the body"
                : ", client authentication by HTTP Basic";
  }
  return text;
}

}  // namespace RESTClient::host
