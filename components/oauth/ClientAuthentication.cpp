/*
 * Places the client's id and secret either among the form parameters or in an Authorization value,
 * never in both.
 */
#include "ClientAuthentication.h"

#include "restclient/OAuthFailure.h"
#include "text/Base64Encode.h"

namespace RESTClient::oauth {

int32_t ApplyClientAuthentication(const TokenRequestFields& fields,
                                  std::vector<FormParameter>& parameters,
                                  std::string& authorization) {
  authorization.clear();
  // A secret without an id is an error; with neither, nothing is added and the request goes on
  // unauthenticated.
  if (!fields.clientId) return fields.clientSecret ? kOAuthMissingValue : 1;
  // An id alone goes into the form, whatever clientAuthentication says.
  if (!fields.clientSecret) {
    parameters.push_back({"client_id", *fields.clientId});
    return 1;
  }
  // Any value other than kClientAuthenticationBody leads to the Basic header below.
  if (fields.clientAuthentication == kClientAuthenticationBody) {
    parameters.push_back({"client_id", *fields.clientId});
    parameters.push_back({"client_secret", *fields.clientSecret});
    return 1;
  }
  // RFC 6749 2.3.1: id and secret are form-encoded before they are joined.
  authorization = "Basic " + text::Base64Encode(FormEncode(*fields.clientId) + ':' +
                                                FormEncode(*fields.clientSecret));
  return 1;
}

}  // namespace RESTClient::oauth
