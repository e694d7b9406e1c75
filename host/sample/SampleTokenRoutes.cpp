/*
 * Answers the two token paths and returns nullopt for every other path. A token request has its
 * form body split and decoded into a map, then passes checks of method, client and grant type in
 * that order; the first that fails decides the error. The protected path compares the
 * Authorization header with the same constant that the token answer carries, so no state is kept
 * between requests.
 */
#include "SampleTokenRoutes.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "SampleItems.h"

namespace RESTClient::sample {

namespace {

using test::RecordedRequest;
using test::ScriptedResponse;

constexpr const char* kJson = "application/json";
constexpr std::string_view kClientId = "demo-client";
constexpr std::string_view kClientSecret = "demo-secret";
// "demo-client:demo-secret", RFC 7617.
constexpr std::string_view kBasicCredentials = "Basic ZGVtby1jbGllbnQ6ZGVtby1zZWNyZXQ=";
// The one token of the sample: it shows the flow, it protects nothing.
constexpr std::string_view kSampleToken = "sample-token-7f3a";

// Gives -1 for a character that is no hex digit; FormDecoded tests for that before it combines two
// digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// application/x-www-form-urlencoded: '+' is a blank, %XX a byte.
std::string FormDecoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      // %2B gives 2 * 16 + 11 = 43, the byte '+'. It goes straight to the output and is not
      // scanned again, so it does not become a blank.
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      // A '%' without two hex digits after it, as in "5%" or "%zz", stays as it is.
      decoded += text[i];
    }
  }
  return decoded;
}

std::map<std::string, std::string> FormFields(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const std::string_view pair = body.substr(0, body.find('&'));
    // The last pair has no '&' after it, so min keeps the count within the body: "a=1&b" drops 4
    // characters, then 1.
    body.remove_prefix(std::min(body.size(), pair.size() + 1));
    const size_t equals = pair.find('=');
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    // Decoding after the split keeps an encoded '&' or '=' inside its name or value. For a
    // repeated name emplace keeps the first value.
    fields.emplace(FormDecoded(pair.substr(0, equals)), FormDecoded(value));
  }
  return fields;
}

ScriptedResponse TokenError(int status, std::string_view error) {
  ScriptedResponse response =
      ScriptedResponse::Text(status, "{\"error\":\"" + std::string(error) + "\"}", kJson);
  response.headers.push_back({"Cache-Control", "no-store"});
  return response;
}

// RFC 6749 4.4 and 5.
ScriptedResponse Token(const RecordedRequest& request) {
  if (request.method != "POST") return TokenError(405, "invalid_request");
  // Not const: operator[] adds a missing field as an empty text, which then fails the comparisons
  // below.
  std::map<std::string, std::string> fields = FormFields(request.body);
  const bool basic = request.header("Authorization") == kBasicCredentials;
  const bool inBody = fields["client_id"] == kClientId && fields["client_secret"] == kClientSecret;
  if (!basic && !inBody) return TokenError(401, "invalid_client");
  if (fields["grant_type"] != "client_credentials")
    return TokenError(400, "unsupported_grant_type");
  ScriptedResponse response =
      ScriptedResponse::Text(200,
                             "{\"access_token\":\"" + std::string(kSampleToken) +
                                 "\",\"token_type\":\"Bearer\",\"expires_in\":3600}",
                             kJson);
  response.headers.push_back({"Cache-Control", "no-store"});
  return response;
}

ScriptedResponse ProtectedItems(const RecordedRequest& request) {
  if (request.header("Authorization") == "Bearer " + std::string(kSampleToken)) {
    return SampleItems();
  }
  ScriptedResponse denied = ScriptedResponse::Text(401, "{\"error\":\"invalid_token\"}", kJson);
  denied.headers.push_back({"WWW-Authenticate", "Bearer realm=\"sample\""});
  return denied;
}

}  // namespace

std::optional<ScriptedResponse> AnswerTokenRoute(const RecordedRequest& request) {
  const std::string path = request.path();
  if (path == "/token") return Token(request);
  if (path == "/protected/items") return ProtectedItems(request);
  return std::nullopt;
}

}  // namespace RESTClient::sample
