/*
 * Works out which client a token request comes from, and answers with that client or with an error
 * and its description. AuthenticateClient picks one path by what the request carries: an
 * Authorization header goes to ByBasic, otherwise the body's client_id counts, with or without
 * client_secret. Both paths that present a secret end in Confidential, where secrets are compared.
 * The flag in the result records that the Basic path was taken.
 */
#include "ClientCheck.h"

#include "Base64Decode.h"
#include "SecretCompare.h"

namespace RESTClient::sampleserver {

namespace {

ClientCheck Refused(std::string error, std::string description, bool headerUsed) {
  return ClientCheck{nullptr, std::move(error), std::move(description), headerUsed};
}

std::optional<std::string> Field(const FormFields& fields, std::string_view name) {
  const auto found = fields.find(name);
  if (found == fields.end()) return std::nullopt;
  return found->second;
}

// The client of `id` when `secret` is its secret. A public client has no
// secret to present, so it never passes here.
const ClientSettings* Confidential(const Settings& settings, std::string_view id,
                                   std::string_view secret) {
  const ClientSettings* client = settings.findClient(id);
  // The comparison also runs for an unknown or public client, against an empty string. A match
  // alone therefore proves nothing, and the return below tests the client and its secret again.
  const bool matches =
      SecretsEqual(secret, client != nullptr && client->secret ? *client->secret : "");
  return client != nullptr && client->secret && matches ? client : nullptr;
}

ClientCheck ByBasic(std::string_view authorization, const FormFields& fields,
                    const Settings& settings) {
  const size_t space = authorization.find(' ');
  const std::string_view scheme = authorization.substr(0, space);
  // A header of just "Basic" has no space and is refused here, before substr(space), which would
  // throw for npos.
  if (!EqualsIgnoringCase(scheme, "Basic") || space == std::string_view::npos) {
    return Refused("invalid_client", "authenticate the client with HTTP Basic", true);
  }
  std::string_view credentials = authorization.substr(space);
  while (!credentials.empty() && credentials.front() == ' ') credentials.remove_prefix(1);
  const std::optional<std::string> decoded = Base64Decode(credentials);
  const size_t colon = decoded ? decoded->find(':') : std::string::npos;
  if (colon == std::string::npos) {
    return Refused("invalid_client", "the Basic credentials are not base64 of id:secret", true);
  }
  // Split first, decode after: a ':' inside the id arrives as %3A, so "my%3Aapp:s+1" gives the id
  // "my:app" and the secret "s 1".
  const std::optional<std::string> id = FormDecode(std::string_view(*decoded).substr(0, colon));
  const std::optional<std::string> secret =
      FormDecode(std::string_view(*decoded).substr(colon + 1));
  if (!id || !secret) {
    return Refused("invalid_client", "the Basic credentials hold a broken %-escape", true);
  }
  if (fields.contains("client_secret")) {
    return Refused("invalid_request", "use one client authentication: Basic or the body", true);
  }
  if (const std::optional<std::string> bodyId = Field(fields, "client_id");
      bodyId && *bodyId != *id) {
    return Refused("invalid_request", "client_id differs from the Basic credentials", true);
  }
  const ClientSettings* client = Confidential(settings, *id, *secret);
  if (client == nullptr) return Refused("invalid_client", "unknown client or wrong secret", true);
  return ClientCheck{client, "", "", true};
}

}  // namespace

ClientCheck AuthenticateClient(const Request& request, const FormFields& fields,
                               const Settings& settings) {
  if (request.headerCount("Authorization") > 1) {
    return Refused("invalid_request", "more than one Authorization header", false);
  }
  // Any single Authorization header, whatever its scheme, settles the path: when it fails, body
  // credentials are not tried instead.
  if (const std::optional<std::string_view> authorization = request.header("Authorization")) {
    return ByBasic(*authorization, fields, settings);
  }
  const std::optional<std::string> id = Field(fields, "client_id");
  const std::optional<std::string> secret = Field(fields, "client_secret");
  if (!id) {
    return secret ? Refused("invalid_request", "client_secret without client_id", false)
                  : Refused("invalid_client", "no client authentication", false);
  }
  // An empty "client_secret=" still counts as presented, so a public client that sends it is
  // refused.
  if (secret) {
    const ClientSettings* client = Confidential(settings, *id, *secret);
    if (client == nullptr)
      return Refused("invalid_client", "unknown client or wrong secret", false);
    return ClientCheck{client, "", "", false};
  }
  const ClientSettings* client = settings.findClient(*id);
  if (client == nullptr) return Refused("invalid_client", "unknown client", false);
  // The id alone is enough only for a client without a secret; without this test, knowing a
  // confidential client's id would do to pass as it.
  if (client->secret) return Refused("invalid_client", "this client must authenticate", false);
  return ClientCheck{client, "", "", false};
}

}  // namespace RESTClient::sampleserver
