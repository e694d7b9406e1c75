// The reference host's TokenRequest object: the description of one OAuth
// 2.0 token request that a host hands to the module's token operations.
// It implements ITokenRequest (what the module and the OAuth component
// read) and offers the same values through a plain C++ interface.
//
// Texts are UTF-16. An unset text reads as null through ITokenRequest and
// as nullopt here; an empty text is set. A text handed out through
// ITokenRequest stays valid until the same value changes or the object
// ends. The plain interface throws std::bad_alloc when memory runs out; the
// ITokenRequest operations never throw and answer -1 instead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "restclient/ITokenRequest.h"

namespace RESTClient::host {

class TokenRequest : public ITokenRequest {
 public:
  struct NamedText {
    std::u16string name;
    std::u16string value;

    bool operator==(const NamedText&) const = default;
  };
  using OptionalText = std::optional<std::u16string_view>;

  TokenRequest() = default;
  TokenRequest(const TokenRequest&) = default;
  TokenRequest& operator=(const TokenRequest&) = default;
  virtual ~TokenRequest() = default;

  // The texts (nullopt unsets). The token location is the URL of the token
  // endpoint (OptionalTextB), the scope the space-separated scope tokens
  // asked for (OptionalTextA).
  void setTokenLocation(OptionalText text) { Assign(tokenLocation_, text); }
  void setScope(OptionalText text) { Assign(scope_, text); }
  void setGrantType(OptionalText text) { Assign(grantType_, text); }
  void setClientId(OptionalText text) { Assign(clientId_, text); }
  void setClientSecret(OptionalText text) { Assign(clientSecret_, text); }
  void setUserName(OptionalText text) { Assign(userName_, text); }
  void setPassword(OptionalText text) { Assign(password_, text); }
  OptionalText tokenLocation() const noexcept { return View(tokenLocation_); }
  OptionalText scope() const noexcept { return View(scope_); }
  OptionalText grantType() const noexcept { return View(grantType_); }
  OptionalText clientId() const noexcept { return View(clientId_); }
  OptionalText clientSecret() const noexcept { return View(clientSecret_); }
  OptionalText userName() const noexcept { return View(userName_); }
  OptionalText password() const noexcept { return View(password_); }

  // Grant-specific values and their parameter names by position (0 to
  // kTokenRequestValueCount - 1; ITokenRequest.h has the table of grants).
  // False for a position out of range.
  bool setValue(int32_t index, OptionalText text);
  bool setValueName(int32_t index, OptionalText name);
  OptionalText value(int32_t index) const noexcept;
  OptionalText valueName(int32_t index) const noexcept;

  // Extra body parameters and headers, in the order added. False for an
  // empty name or when kTokenRequestListLimit entries are there already.
  bool addBodyParameter(std::u16string_view name, std::u16string_view value);
  bool addHeader(std::u16string_view name, std::u16string_view value);
  const std::vector<NamedText>& bodyParameters() const noexcept { return bodyParameters_; }
  const std::vector<NamedText>& headers() const noexcept { return headers_; }
  void removeBodyParameters() noexcept { bodyParameters_.clear(); }
  void removeHeaders() noexcept { headers_.clear(); }

  // Options; false (nothing changed) for a value out of range. A refused
  // secure protocol is shown with LoadIDString(kSecureProtocolOutOfRangeMessageId).
  bool setClientAuthentication(int32_t style) noexcept;
  bool setSecureProtocol(int32_t value) noexcept;
  bool setTimeout(int32_t seconds) noexcept;
  int32_t clientAuthentication() const noexcept { return clientAuthentication_; }
  int32_t secureProtocol() const noexcept { return secureProtocol_; }
  int32_t timeout() const noexcept { return timeoutSeconds_; }

  // ITokenRequest (slot order).
  int32_t Reserved0() noexcept override { return -1; }
  int32_t SetValueName(const char16_t* name, int32_t index) noexcept override;
  int32_t GetValueName(const char16_t** name, int32_t index) noexcept override;
  int32_t SetClientAuthentication(int32_t style) noexcept override;
  int32_t GetClientAuthentication() noexcept override;
  int32_t Reserved5() noexcept override { return -1; }
  int32_t SetValueAt(const char16_t* text, int32_t index) noexcept override;
  int32_t GetValueAt(const char16_t** text, int32_t index) noexcept override;
  int32_t SetSecureProtocol(int32_t value) noexcept override;
  int32_t GetSecureProtocol() noexcept override;
  int32_t SetTimeout(int32_t seconds) noexcept override;
  int32_t GetTimeout() noexcept override;
  int32_t AddBodyParameter(const char16_t* name, const char16_t* value) noexcept override;
  int32_t GetBodyParameter(const char16_t** name, const char16_t** value,
                           int32_t index) noexcept override;
  int32_t SetOptionalTextB(const char16_t* text) noexcept override;
  int32_t GetOptionalTextB(const char16_t** text) noexcept override;
  int32_t AddHeader(const char16_t* name, const char16_t* value) noexcept override;
  int32_t GetHeader(const char16_t** name, const char16_t** value, int32_t index) noexcept override;
  int32_t SetGrantType(const char16_t* text) noexcept override;
  int32_t GetGrantType(const char16_t** text) noexcept override;
  int32_t SetClientId(const char16_t* text) noexcept override;
  int32_t GetClientId(const char16_t** text) noexcept override;
  int32_t SetClientSecret(const char16_t* text) noexcept override;
  int32_t GetClientSecret(const char16_t** text) noexcept override;
  int32_t SetOptionalTextA(const char16_t* text) noexcept override;
  int32_t GetOptionalTextA(const char16_t** text) noexcept override;
  int32_t SetUserName(const char16_t* text) noexcept override;
  int32_t GetUserName(const char16_t** text) noexcept override;
  int32_t SetPassword(const char16_t* text) noexcept override;
  int32_t GetPassword(const char16_t** text) noexcept override;
  int32_t RemoveBodyParameters() noexcept override;
  int32_t RemoveHeaders() noexcept override;

 private:
  using Values = std::array<std::optional<std::u16string>, kTokenRequestValueCount>;

  static void Assign(std::optional<std::u16string>& field, OptionalText text);
  static OptionalText View(const std::optional<std::u16string>& field) noexcept;

  std::optional<std::u16string> tokenLocation_;
  std::optional<std::u16string> scope_;
  std::optional<std::u16string> grantType_;
  std::optional<std::u16string> clientId_;
  std::optional<std::u16string> clientSecret_;
  std::optional<std::u16string> userName_;
  std::optional<std::u16string> password_;
  Values values_;
  Values valueNames_;
  std::vector<NamedText> bodyParameters_;
  std::vector<NamedText> headers_;
  int32_t clientAuthentication_ = kClientAuthenticationBasic;
  int32_t secureProtocol_ = kSecureProtocolDefault;
  int32_t timeoutSeconds_ = kTokenRequestDefaultTimeout;
};

}  // namespace RESTClient::host
