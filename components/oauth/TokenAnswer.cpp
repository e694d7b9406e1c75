/*
 * Classifies the endpoint's answer by status, JSON shape and "error" member, in that order of
 * precedence, and then fills the result. A return of 1 means the answer was understood, not that a
 * token was granted: the caller must look at `error` and `accessToken`.
 */
#include "TokenAnswer.h"

#include <string_view>

#include "ErrorText.h"
#include "ExpiresIn.h"
#include "TopLevelJson.h"
#include "Utf8Text.h"
#include "http/HttpStatus.h"
#include "module/oauth/B64Token.h"
#include "restclient/OAuthFailure.h"
#include "text/AsciiCase.h"

namespace RESTClient::oauth {

namespace {

// The member's value; null when absent or JSON null.
const JsonValue* Member(const TopLevelJson& json, std::string_view name) {
  const JsonValue* member = json.find(name);
  return member != nullptr && member->kind != JsonKind::kNull ? member : nullptr;
}

// The pointer refers into `json` and is valid only as long as that object.
const std::string* StringMember(const TopLevelJson& json, std::string_view name) {
  const JsonValue* member = Member(json, name);
  return member != nullptr && member->kind == JsonKind::kString ? &member->text : nullptr;
}

std::optional<std::u16string> TextMember(const TopLevelJson& json, std::string_view name) {
  const std::string* text = StringMember(json, name);
  if (text == nullptr) return std::nullopt;
  return Utf8ToUtf16(*text);
}

// A missing or null type passes as Bearer, but a type that is not a string does not.
bool IsBearerType(const TopLevelJson& json) {
  const JsonValue* type = Member(json, "token_type");
  if (type == nullptr) return true;
  return type->kind == JsonKind::kString && text::EqualsIgnoringAsciiCase(type->text, "Bearer");
}

void ReadError(const std::string& code, const TopLevelJson& json, const SecretTexts& secrets,
               TokenAnswer& out) {
  const std::string* description = StringMember(json, "error_description");
  out.error = Utf8ToUtf16(ComposeErrorText(
      code, description ? std::optional<std::string_view>(*description) : std::nullopt, secrets));
}

}  // namespace

int32_t ReadTokenAnswer(const EndpointAnswer& answer, const SecretTexts& secrets,
                        TokenAnswer& out) {
  if (http::IsRedirection(answer.status)) return kOAuthRedirected;
  const bool success = http::IsSuccessful(answer.status);
  const TopLevelJson json = ReadTopLevelJson(answer.body);
  const JsonValue* error = Member(json, "error");
  // Tested before the JSON shape, so a 500 with an HTML page is reported as kOAuthHttpError, not
  // as kOAuthNotJson.
  if (!success && error == nullptr) return kOAuthHttpError;
  if (json.shape == JsonShape::kInvalid) return kOAuthNotJson;
  if (json.shape != JsonShape::kObject) return kOAuthNotJsonObject;
  if (error != nullptr && error->kind != JsonKind::kString) return kOAuthMalformedErrorAnswer;

  // The returns above leave `out` as the caller passed it; from here on it holds only this
  // answer's data.
  out = TokenAnswer{};
  out.httpStatus = answer.status;
  out.tokenType = TextMember(json, "token_type");
  out.refreshToken = TextMember(json, "refresh_token");
  out.scope = TextMember(json, "scope");
  out.expiresIn = ReadExpiresIn(Member(json, "expires_in"));
  // Returns before the access token is read, so a token sent along with an error is not handed
  // out.
  if (error != nullptr) {
    ReadError(error->text, json, secrets, out);
    return 1;
  }
  const std::string* token = StringMember(json, "access_token");
  // A missing token or one of another type still gives 1, with `accessToken` unset.
  if (token != nullptr && IsBearerType(json)) {
    if (!IsB64Token(std::string_view(*token))) return kOAuthInvalidAccessToken;
    out.accessToken = Utf8ToUtf16(*token);
  }
  return 1;
}

}  // namespace RESTClient::oauth
