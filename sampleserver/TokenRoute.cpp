/*
 * Answers a token request by passing it through a chain of checks, each of which ends the request
 * with its own error answer. The request's form comes first, then the client, the grant, the user
 * for a password grant, and the scope. Only when all of them pass does the token store issue a
 * token, bound to the client and the granted scope. The public function wraps this chain so that
 * refusals and successes get the same cache headers.
 */
#include "TokenRoute.h"

#include "ClientCheck.h"
#include "FormBody.h"
#include "JsonReply.h"
#include "MediaType.h"
#include "SecretCompare.h"

namespace RESTClient::sampleserver {

namespace {

constexpr std::string_view kBasicChallenge = "Basic realm=\"sample\"";

struct Refusal {
  int status;
  std::string error;
  std::string description;
};

Response Refuse(const Refusal& refusal) {
  return ErrorResponse(refusal.status, refusal.error, refusal.description);
}

Refusal BadRequest(std::string error, std::string description) {
  return {400, std::move(error), std::move(description)};
}

// Nothing means that the field is absent; a field sent empty comes back as an empty string, and
// callers treat the two differently.
std::optional<std::string> Field(const FormFields& fields, std::string_view name) {
  const auto found = fields.find(name);
  if (found == fields.end()) return std::nullopt;
  return found->second;
}

// The resource owner's credentials of a password grant, or a refusal.
std::optional<Refusal> CheckUser(const FormFields& fields, const Settings& settings) {
  const std::optional<std::string> name = Field(fields, "username");
  const std::optional<std::string> password = Field(fields, "password");
  if (!name || !password) {
    return BadRequest("invalid_request", "the password grant needs username and password");
  }
  const UserSettings* user = settings.findUser(*name);
  // The comparison runs for an unknown user as well, and both cases get the same answer, so the
  // reply does not tell which names exist. The null test below refuses an unknown user whatever
  // the comparison gives.
  const bool matches = SecretsEqual(*password, user != nullptr ? user->password : "");
  if (user == nullptr || !matches) {
    return BadRequest("invalid_grant", "unknown user or wrong password");
  }
  return std::nullopt;
}

// What the token will be good for: the scope asked for, or the client's
// default when none is asked for.
std::optional<ScopeSet> GrantedScope(const FormFields& fields, const ClientSettings& client,
                                     Refusal& refusal) {
  // Only an absent scope selects the default; one that is sent, even empty, goes through
  // ParseScope.
  const std::optional<std::string> asked = Field(fields, "scope");
  if (!asked) return client.defaultScope;
  const std::optional<ScopeSet> scope = ParseScope(*asked);
  if (!scope) {
    refusal = BadRequest("invalid_scope", "scope is a space-separated list of scope tokens");
    return std::nullopt;
  }
  // All or nothing: a client with "read write" that asks for "read admin" is refused, not given
  // "read" alone.
  if (!IsSubset(*scope, client.scopes)) {
    refusal = BadRequest("invalid_scope", "this client may ask for " + FormatScope(client.scopes));
    return std::nullopt;
  }
  return scope;
}

Response Answer(const Request& request, const Settings& settings, TokenStore& tokens,
                bool& issued) {
  if (request.method != "POST") {
    Response response = Refuse({405, "invalid_request", "the token endpoint takes POST"});
    response.setHeader("Allow", "POST");
    return response;
  }
  const std::optional<std::string_view> contentType = request.header("Content-Type");
  // A missing Content-Type and one that cannot be parsed both end up as no media type and are
  // refused alike.
  const std::optional<MediaType> media = contentType ? ParseMediaType(*contentType) : std::nullopt;
  if (!media || !media->isForm()) {
    return Refuse(BadRequest("invalid_request", "send application/x-www-form-urlencoded"));
  }
  std::string problem;
  const std::optional<FormFields> fields = ParseForm(request.body, problem);
  if (!fields) return Refuse(BadRequest("invalid_request", problem));
  const std::optional<std::string> grant = Field(*fields, "grant_type");
  if (!grant || grant->empty())
    return Refuse(BadRequest("invalid_request", "grant_type is missing"));

  // The client is checked before its grant is judged, so what it may use is told only to a client
  // that passed.
  const ClientCheck check = AuthenticateClient(request, *fields, settings);
  if (check.client == nullptr) {
    // 401 goes with a challenge, which suits only a client that tried the Authorization header;
    // other failures of the client check are 400.
    if (check.error == "invalid_client" && check.authorizationHeaderUsed) {
      Response response = Refuse({401, check.error, check.description});
      response.setHeader("WWW-Authenticate", kBasicChallenge);
      return response;
    }
    return Refuse(BadRequest(check.error, check.description));
  }
  const ClientSettings& client = *check.client;
  // This test precedes the client's own list to keep the errors apart: a grant that the server
  // lacks is unsupported_grant_type, one that this client lacks is unauthorized_client.
  if (*grant != kClientCredentialsGrant && *grant != kPasswordGrant) {
    return Refuse(
        BadRequest("unsupported_grant_type", "this server offers client_credentials and password"));
  }
  if (!client.grants.contains(*grant)) {
    return Refuse(BadRequest("unauthorized_client", "this client may not use " + *grant));
  }
  if (*grant == kPasswordGrant) {
    if (const std::optional<Refusal> refusal = CheckUser(*fields, settings))
      return Refuse(*refusal);
  }
  Refusal refusal;
  const std::optional<ScopeSet> scope = GrantedScope(*fields, client, refusal);
  if (!scope) return Refuse(refusal);

  const std::chrono::seconds lifetime(client.tokenLifetimeSeconds);
  issued = true;
  // Both expires_in and the stored expiry come from the client's setting. The scope is always
  // reported, since it may be the default and not something the client asked for.
  return JsonResponse(200, Json{{"access_token", tokens.issue(client.id, *scope, lifetime)},
                                {"token_type", "Bearer"},
                                {"expires_in", client.tokenLifetimeSeconds},
                                {"scope", FormatScope(*scope)}});
}

}  // namespace

Response AnswerTokenRequest(const Request& request, const Settings& settings, TokenStore& tokens,
                            bool& issued) {
  // Cleared first, so that a refusal leaves it false whatever the caller passed in.
  issued = false;
  Response response = Answer(request, settings, tokens, issued);
  // RFC 6749 5.1: token answers are never cached.
  response.setHeader("Cache-Control", "no-store");
  response.setHeader("Pragma", "no-cache");
  return response;
}

}  // namespace RESTClient::sampleserver
