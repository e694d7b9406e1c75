/*
 * Turns the grant fields of a request into ordered form parameters, using a table that gives known
 * grants their value names and required positions. Checks and appends alternate, so a failure can
 * leave earlier parameters in the caller's vector, which is then not fit to send.
 */
#include "GrantParameters.h"

#include <array>
#include <string_view>

#include "restclient/OAuthFailure.h"

namespace RESTClient::oauth {

namespace {

struct KnownGrant {
  std::string_view type;
  std::array<std::string_view, 4> valueNames;  // empty: the position has no name
  size_t requiredValues;                       // positions 0 to this - 1 must be set
};

// RFC 6749 4.1.3 and RFC 7636 4.5; RFC 6749 6; RFC 7523 2.1; RFC 7522 2.1;
// RFC 8628 3.4; RFC 8693 2.1.
constexpr KnownGrant kKnownGrants[] = {
    {"authorization_code", {"code", "redirect_uri", "code_verifier", ""}, 1},
    {"refresh_token", {"refresh_token", "", "", ""}, 1},
    {"urn:ietf:params:oauth:grant-type:jwt-bearer", {"assertion", "", "", ""}, 1},
    {"urn:ietf:params:oauth:grant-type:saml2-bearer", {"assertion", "", "", ""}, 1},
    {"urn:ietf:params:oauth:grant-type:device_code", {"device_code", "", "", ""}, 1},
    {"urn:ietf:params:oauth:grant-type:token-exchange",
     {"subject_token", "subject_token_type", "actor_token", "actor_token_type"},
     2},
};

const KnownGrant* FindKnownGrant(std::string_view type) noexcept {
  for (const KnownGrant& grant : kKnownGrants) {
    if (grant.type == type) return &grant;
  }
  return nullptr;
}

}  // namespace

int32_t AppendGrantParameters(const TokenRequestFields& fields,
                              std::vector<FormParameter>& parameters) {
  if (!fields.grantType || fields.grantType->empty()) return kOAuthMissingGrantType;
  const std::string& grantType = *fields.grantType;
  parameters.push_back({"grant_type", grantType});

  // RFC 6749 4.3.2.
  if (grantType == "password") {
    if (!fields.userName || !fields.password) return kOAuthMissingValue;
    parameters.push_back({"username", *fields.userName});
    parameters.push_back({"password", *fields.password});
  }

  const KnownGrant* known = FindKnownGrant(grantType);
  // `valueNames` is read at the same index and must have an entry for each value. Unset optional
  // positions are skipped without shifting the rest: "authorization_code" with values 0 and 2
  // sends "code" and "code_verifier".
  for (size_t index = 0; index < fields.values.size(); ++index) {
    const std::optional<std::string>& value = fields.values[index];
    if (!value) {
      if (known != nullptr && index < known->requiredValues) return kOAuthMissingValue;
      continue;
    }
    std::string_view name;
    // A name set by the request wins over the table's name, and an empty one is an error even
    // where the table has a name.
    if (fields.valueNames[index]) {
      name = *fields.valueNames[index];
      if (name.empty()) return kOAuthInvalidParameter;
    } else if (known != nullptr && index < known->valueNames.size()) {
      name = known->valueNames[index];
    }
    // Catches a value at a position the table leaves blank, such as position 1 of "refresh_token",
    // and a value of an unknown grant without a name.
    if (name.empty()) return kOAuthInvalidParameter;
    parameters.push_back({std::string(name), *value});
  }
  return 1;
}

}  // namespace RESTClient::oauth
