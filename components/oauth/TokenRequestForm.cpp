/*
 * Turns the fields already read from the host into an endpoint request, and gathers the texts that
 * must be treated as secret. The parameters from the grant, the scope, the client authentication
 * and the caller go into one list, which is checked for repeats and then encoded as the body.
 * Client authentication has to run before the headers are built, because it yields the
 * Authorization value they need.
 */
#include "TokenRequestForm.h"

#include <set>
#include <string_view>

#include "ClientAuthentication.h"
#include "FormEncoding.h"
#include "GrantParameters.h"
#include "TokenLocation.h"
#include "TokenRequestHeaders.h"
#include "restclient/OAuthFailure.h"

namespace RESTClient::oauth {

namespace {

bool HasRepeatedName(const std::vector<FormParameter>& parameters) {
  // Holds views into the parameters' names, so the list must not change while the set is in use.
  // Names are compared exactly: "scope" and "Scope" differ.
  std::set<std::string_view> names;
  for (const FormParameter& parameter : parameters) {
    if (!names.insert(parameter.name).second) return true;
  }
  return false;
}

void CollectSecrets(const TokenRequestFields& fields, const std::string& authorization,
                    SecretTexts& secrets) {
  if (fields.clientSecret) secrets.Add(*fields.clientSecret);
  if (fields.password) secrets.Add(*fields.password);
  for (const std::optional<std::string>& value : fields.values) {
    if (value) secrets.Add(*value);
  }
  for (const NamedText& parameter : fields.bodyParameters) secrets.Add(parameter.value);
  for (const NamedText& header : fields.headers) secrets.Add(header.value);
  constexpr std::string_view kBasic = "Basic ";
  // Added without its prefix: the encoded credentials are a different text from the plain secret
  // added above.
  if (authorization.size() > kBasic.size()) secrets.Add(authorization.substr(kBasic.size()));
}

}  // namespace

int32_t BuildEndpointRequest(const TokenRequestFields& fields, EndpointRequest& request,
                             SecretTexts& secrets) {
  int32_t result = CheckTokenLocation(fields.tokenLocation);
  if (result != 1) return result;
  request.url = *fields.tokenLocation;

  std::vector<FormParameter> parameters;
  result = AppendGrantParameters(fields, parameters);
  if (result != 1) return result;
  if (fields.scope && !fields.scope->empty()) parameters.push_back({"scope", *fields.scope});
  std::string authorization;
  result = ApplyClientAuthentication(fields, parameters, authorization);
  if (result != 1) return result;
  for (const NamedText& extra : fields.bodyParameters) {
    // ReadList refuses a null name, but an empty one gets this far.
    if (extra.name.empty()) return kOAuthInvalidParameter;
    parameters.push_back({extra.name, extra.value});
  }
  // Checked once all sources are in the list, so an extra parameter named "scope" cannot double
  // the one set above.
  if (HasRepeatedName(parameters)) return kOAuthInvalidParameter;

  result = BuildRequestHeaders(fields.headers, authorization, request.headers);
  if (result != 1) return result;
  request.body = EncodeFormBody(parameters);
  request.secureProtocol = fields.secureProtocol;
  request.timeoutSeconds =
      fields.timeoutSeconds > 0 ? fields.timeoutSeconds : kOAuthDefaultTimeoutSeconds;
  // Reached only on success; an earlier return leaves secrets as the caller passed it.
  CollectSecrets(fields, authorization, secrets);
  return 1;
}

}  // namespace RESTClient::oauth
