// The host's description of an OAuth 2.0 token request (its TokenRequest
// object, RFC 6749). The module reads a few getters to form its token cache
// key and hands the object to the OAuth component, which reads the rest and
// sends the request.
//
// Texts are NUL-terminated UTF-16. Every text getter sets `*text` to a text
// that stays the object's until the next change of the same value, or to
// null when the value is not set; an empty text is set (and sent) but empty.
// Text getters return 1; the getters by index return -1 (texts null) for an
// index outside their range.
//
// Every setter sits in the slot just before its getter. Text setters take
// null to unset a value. Setters return 1, or -1 when they refuse the value
// (out of range, out of memory); a refused call changes nothing.
//
// ABI: slot numbers are fixed; never reorder. Reserved slots answer -1.
#pragma once

#include <cstdint>

#include "restclient/TlsMinimum.h"

namespace RESTClient {

// SetClientAuthentication: how a confidential client (client id and client
// secret both set) authenticates to the token endpoint. A public client (an
// id without a secret) always sends "client_id" in the body.
inline constexpr int32_t kClientAuthenticationBasic = 0;  // HTTP Basic, RFC 6749 2.3.1 (default)
inline constexpr int32_t kClientAuthenticationBody = 1;  // "client_id", "client_secret" in the body

// SetSecureProtocol: the minimum TLS version of the connection to the token
// endpoint, in the numbers of every minimum TLS version (TlsMinimum.h), so
// that a host hands the same value to the transport option and here.
inline constexpr int32_t kSecureProtocolDefault = kTlsMinimumDefault;  // TLS 1.2
inline constexpr int32_t kSecureProtocolTls10 = kTlsMinimum10;
inline constexpr int32_t kSecureProtocolTls11 = kTlsMinimum11;
inline constexpr int32_t kSecureProtocolTls12 = kTlsMinimum12;
inline constexpr int32_t kSecureProtocolTls13 = kTlsMinimum13;

// The id of the module's message (LoadIDString) that a host shows when
// SetSecureProtocol refuses a value.
inline constexpr int32_t kSecureProtocolOutOfRangeMessageId = 0;

// SetTimeout: 0 (the default) leaves the limit to the OAuth component.
inline constexpr int32_t kTokenRequestDefaultTimeout = 0;

// Grant-specific values exist at positions 0 to kTokenRequestValueCount - 1.
inline constexpr int32_t kTokenRequestValueCount = 8;

// At most this many extra body parameters, and as many extra headers.
inline constexpr int32_t kTokenRequestListLimit = 64;

constexpr bool IsClientAuthentication(int32_t style) noexcept {
  return style == kClientAuthenticationBasic || style == kClientAuthenticationBody;
}

constexpr bool IsSecureProtocol(int32_t value) noexcept {
  return IsTlsMinimum(value);
}

constexpr bool IsTokenRequestTimeout(int32_t seconds) noexcept {
  return seconds >= 0;
}

// What the texts hold:
// - GrantType: the "grant_type" parameter ("password", "client_credentials",
//   "authorization_code", "refresh_token", or an absolute URI such as
//   "urn:ietf:params:oauth:grant-type:jwt-bearer"); compared exactly.
// - OptionalTextA: the scope asked for, space-separated scope tokens
//   (RFC 6749 3.3); sent as "scope" unless unset or empty.
// - OptionalTextB: the token location, the http or https URL of the
//   authorization server's token endpoint (RFC 6749 3.2).
// - ClientId, ClientSecret: the client's credentials (RFC 6749 2.3.1).
// - UserName, Password: the resource owner's credentials ("password" grant).
// - Values (GetValueAt): the grant's own parameters by position. Value 0 is
//   the grant's credential; the module keys its token cache on it for every
//   grant but "password" and "client_credentials". A value goes out under
//   its value name (SetValueName) when one is set, else under the name that
//   the grant gives its position:
//
//     authorization_code: 0 code*, 1 redirect_uri, 2 code_verifier
//     refresh_token: 0 refresh_token*
//     urn:ietf:params:oauth:grant-type:jwt-bearer: 0 assertion*
//     urn:ietf:params:oauth:grant-type:saml2-bearer: 0 assertion*
//     urn:ietf:params:oauth:grant-type:device_code: 0 device_code*
//     urn:ietf:params:oauth:grant-type:token-exchange: 0 subject_token*,
//       1 subject_token_type*, 2 actor_token, 3 actor_token_type
//
//   (* must be set, or the component refuses the request; so must UserName
//   and Password for "password".) Any other grant type names none of its
//   positions: each value it sends needs a value name. Unset values are not
//   sent.
// - Body parameters: extra "name=value" pairs sent after the grant's
//   parameters and the client's (e.g. "resource", "audience").
// - Headers: extra request headers (e.g. a tracing header).
class ITokenRequest {
 public:
  /* 0 */ virtual int32_t Reserved0() noexcept = 0;
  // The parameter name under which value `index` is sent (null: the grant's
  // own name for that position).
  /* 1 */ virtual int32_t SetValueName(const char16_t* name, int32_t index) noexcept = 0;
  /* 2 */ virtual int32_t GetValueName(const char16_t** name, int32_t index) noexcept = 0;
  // A kClientAuthentication* value; the getter returns it.
  /* 3 */ virtual int32_t SetClientAuthentication(int32_t style) noexcept = 0;
  /* 4 */ virtual int32_t GetClientAuthentication() noexcept = 0;
  /* 5 */ virtual int32_t Reserved5() noexcept = 0;
  // A grant-specific value by position (see the table above); the getter
  // is read by the module with 0 for grants other than "password" and
  // "client_credentials".
  /* 6 */ virtual int32_t SetValueAt(const char16_t* text, int32_t index) noexcept = 0;
  /* 7 */ virtual int32_t GetValueAt(const char16_t** text, int32_t index) noexcept = 0;
  // A kSecureProtocol* value; any other is refused (the host then shows
  // LoadIDString(kSecureProtocolOutOfRangeMessageId)). The getter returns it.
  /* 8 */ virtual int32_t SetSecureProtocol(int32_t value) noexcept = 0;
  /* 9 */ virtual int32_t GetSecureProtocol() noexcept = 0;
  // Seconds for the whole token exchange, 0 for the component's default; a
  // negative value is refused. The getter returns it.
  /* 10 */ virtual int32_t SetTimeout(int32_t seconds) noexcept = 0;
  /* 11 */ virtual int32_t GetTimeout() noexcept = 0;
  // Appends an extra body parameter (an empty or null name, or a full list,
  // is refused; a null value is an empty one). The getter hands out the
  // parameter at `index`, in the order added.
  /* 12 */ virtual int32_t AddBodyParameter(const char16_t* name,
                                            const char16_t* value) noexcept = 0;
  /* 13 */ virtual int32_t GetBodyParameter(const char16_t** name, const char16_t** value,
                                            int32_t index) noexcept = 0;
  // The token location (URL of the token endpoint).
  /* 14 */ virtual int32_t SetOptionalTextB(const char16_t* text) noexcept = 0;
  /* 15 */ virtual int32_t GetOptionalTextB(const char16_t** text) noexcept = 0;
  // Appends an extra request header, like AddBodyParameter. The OAuth
  // component checks names and values when it sends.
  /* 16 */ virtual int32_t AddHeader(const char16_t* name, const char16_t* value) noexcept = 0;
  /* 17 */ virtual int32_t GetHeader(const char16_t** name, const char16_t** value,
                                     int32_t index) noexcept = 0;
  /* 18 */ virtual int32_t SetGrantType(const char16_t* text) noexcept = 0;
  /* 19 */ virtual int32_t GetGrantType(const char16_t** text) noexcept = 0;
  /* 20 */ virtual int32_t SetClientId(const char16_t* text) noexcept = 0;
  /* 21 */ virtual int32_t GetClientId(const char16_t** text) noexcept = 0;
  /* 22 */ virtual int32_t SetClientSecret(const char16_t* text) noexcept = 0;
  /* 23 */ virtual int32_t GetClientSecret(const char16_t** text) noexcept = 0;
  // The scope asked for (space-separated scope tokens).
  /* 24 */ virtual int32_t SetOptionalTextA(const char16_t* text) noexcept = 0;
  /* 25 */ virtual int32_t GetOptionalTextA(const char16_t** text) noexcept = 0;
  /* 26 */ virtual int32_t SetUserName(const char16_t* text) noexcept = 0;
  /* 27 */ virtual int32_t GetUserName(const char16_t** text) noexcept = 0;
  /* 28 */ virtual int32_t SetPassword(const char16_t* text) noexcept = 0;
  /* 29 */ virtual int32_t GetPassword(const char16_t** text) noexcept = 0;
  // Remove every extra body parameter / every extra header.
  /* 30 */ virtual int32_t RemoveBodyParameters() noexcept = 0;
  /* 31 */ virtual int32_t RemoveHeaders() noexcept = 0;

 protected:
  ~ITokenRequest() = default;
};

}  // namespace RESTClient
