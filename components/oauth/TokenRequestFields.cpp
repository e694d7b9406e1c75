/*
 * Pulls the values out of the host's request object through its getters and turns them into owned
 * UTF-8 members. Three readers, driven by member pointers, cover the getter shapes: a single text,
 * a fixed number of indexed texts, and an open-ended list of pairs. ReadTokenRequest runs them in
 * a fixed order and stops at the first failure, so the fields may then be partly filled and should
 * not be used.
 */
#include "TokenRequestFields.h"

#include "Utf8Text.h"
#include "restclient/OAuthFailure.h"

namespace RESTClient::oauth {

namespace {

using TextGetter = int32_t (ITokenRequest::*)(const char16_t**) noexcept;

// The out-pointer is cleared first: an object that writes nothing leaves
// the value unset.
bool ReadText(ITokenRequest& request, TextGetter getter, std::optional<std::string>& out) {
  const char16_t* text = nullptr;
  (request.*getter)(&text);
  // Reset before the conversion, so a text that cannot be converted leaves no older value behind.
  // The getter's result is not looked at; the pointer alone decides whether the text is set.
  out.reset();
  if (text == nullptr) return true;
  std::string bytes;
  if (!Utf16ToUtf8(text, bytes)) return false;
  out = std::move(bytes);
  return true;
}

using ValueGetter = int32_t (ITokenRequest::*)(const char16_t**, int32_t) noexcept;

// Asks for indexes 0 to kTokenRequestValueCount - 1. An unset entry does not end the loop, so
// values keep their positions.
bool ReadValues(ITokenRequest& request, ValueGetter getter,
                std::array<std::optional<std::string>, kTokenRequestValueCount>& out) {
  for (int32_t index = 0; index < kTokenRequestValueCount; ++index) {
    const char16_t* text = nullptr;
    (request.*getter)(&text, index);
    out[static_cast<size_t>(index)].reset();
    if (text == nullptr) continue;
    std::string bytes;
    if (!Utf16ToUtf8(text, bytes)) return false;
    out[static_cast<size_t>(index)] = std::move(bytes);
  }
  return true;
}

using PairGetter = int32_t (ITokenRequest::*)(const char16_t**, const char16_t**, int32_t) noexcept;

// Reads entries until the getter answers other than 1; a list longer than
// kTokenRequestListLimit, or an entry without a name, is refused with
// `refusal`.
int32_t ReadList(ITokenRequest& request, PairGetter getter, int32_t refusal,
                 std::vector<NamedText>& out) {
  out.clear();
  for (int32_t index = 0;; ++index) {
    const char16_t* name = nullptr;
    const char16_t* value = nullptr;
    if ((request.*getter)(&name, &value, index) != 1) return 1;
    // Tested after the getter has answered 1, so a list of exactly kTokenRequestListLimit entries
    // passes and the getter is asked once more to find the end.
    if (index == kTokenRequestListLimit || name == nullptr) return refusal;
    NamedText entry;
    if (!Utf16ToUtf8(name, entry.name)) return kOAuthInvalidText;
    // A null value is accepted and leaves entry.value empty; only the name is required.
    if (value != nullptr && !Utf16ToUtf8(value, entry.value)) return kOAuthInvalidText;
    out.push_back(std::move(entry));
  }
}

}  // namespace

int32_t ReadTokenRequest(ITokenRequest& request, TokenRequestFields& fields) {
  // The && chain stops at the first text that fails to convert, and the getters after it are not
  // called.
  const bool textsValid =
      ReadText(request, &ITokenRequest::GetOptionalTextB, fields.tokenLocation) &&
      ReadText(request, &ITokenRequest::GetGrantType, fields.grantType) &&
      ReadText(request, &ITokenRequest::GetClientId, fields.clientId) &&
      ReadText(request, &ITokenRequest::GetClientSecret, fields.clientSecret) &&
      ReadText(request, &ITokenRequest::GetOptionalTextA, fields.scope) &&
      ReadText(request, &ITokenRequest::GetUserName, fields.userName) &&
      ReadText(request, &ITokenRequest::GetPassword, fields.password) &&
      ReadValues(request, &ITokenRequest::GetValueAt, fields.values) &&
      ReadValues(request, &ITokenRequest::GetValueName, fields.valueNames);
  if (!textsValid) return kOAuthInvalidText;
  int32_t result = ReadList(request, &ITokenRequest::GetBodyParameter, kOAuthInvalidParameter,
                            fields.bodyParameters);
  if (result != 1) return result;
  result = ReadList(request, &ITokenRequest::GetHeader, kOAuthInvalidHeader, fields.headers);
  if (result != 1) return result;

  fields.clientAuthentication = request.GetClientAuthentication();
  fields.secureProtocol = request.GetSecureProtocol();
  fields.timeoutSeconds = request.GetTimeout();
  // The options are judged last, so a request with both a bad header and a bad option reports the
  // header.
  if (!IsClientAuthentication(fields.clientAuthentication) ||
      !IsSecureProtocol(fields.secureProtocol) || !IsTokenRequestTimeout(fields.timeoutSeconds)) {
    return kOAuthInvalidOption;
  }
  return 1;
}

}  // namespace RESTClient::oauth
