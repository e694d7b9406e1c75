#include "TokenAnswer.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "ErrorText.h"
#include "OAuthFailure.h"
#include "Utf8Text.h"

namespace RESTClient::oauth {

namespace {

using nlohmann::json;

constexpr int32_t kMaxSeconds = std::numeric_limits<int32_t>::max();

// The member's value; null when absent or JSON null.
const json* Member(const json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

std::optional<std::string> StringMember(const json& object, const char* name) {
  const json* member = Member(object, name);
  if (member == nullptr || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

std::optional<std::u16string> TextMember(const json& object, const char* name) {
  std::optional<std::string> bytes = StringMember(object, name);
  if (!bytes) return std::nullopt;
  return Utf8ToUtf16(*bytes);
}

// "3600", "3600.5", "-1"; anything else gives 0.
int32_t SecondsOfText(std::string_view text) noexcept {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const size_t digitsEnd = text.find_first_not_of("0123456789");
  const std::string_view digits = text.substr(0, digitsEnd);
  if (digits.empty()) return 0;
  if (digitsEnd != std::string_view::npos) {
    const std::string_view fraction = text.substr(digitsEnd);
    if (fraction.size() < 2 || fraction.front() != '.' ||
        fraction.find_first_not_of("0123456789", 1) != std::string_view::npos) {
      return 0;
    }
  }
  if (negative) return 0;
  int64_t seconds = 0;
  for (const char digit : digits) {
    seconds = seconds * 10 + (digit - '0');
    if (seconds > kMaxSeconds) return kMaxSeconds;
  }
  return static_cast<int32_t>(seconds);
}

int32_t ExpiresIn(const json& object) {
  const json* member = Member(object, "expires_in");
  if (member == nullptr) return 0;
  if (member->is_number_unsigned()) {
    const auto seconds = member->get<uint64_t>();
    return seconds > static_cast<uint64_t>(kMaxSeconds) ? kMaxSeconds
                                                        : static_cast<int32_t>(seconds);
  }
  if (member->is_number_integer()) {
    const auto seconds = member->get<int64_t>();
    if (seconds <= 0) return 0;
    return seconds > kMaxSeconds ? kMaxSeconds : static_cast<int32_t>(seconds);
  }
  if (member->is_number_float()) {
    const auto seconds = member->get<double>();
    if (!(seconds > 0)) return 0;
    return seconds >= kMaxSeconds ? kMaxSeconds : static_cast<int32_t>(seconds);
  }
  if (member->is_string()) return SecondsOfText(member->get_ref<const std::string&>());
  return 0;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// access-token = 1*VSCHAR, VSCHAR = %x20-7E.
bool IsAccessTokenText(std::string_view token) noexcept {
  if (token.empty()) return false;
  for (const char c : token) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

bool IsBearerType(const json& object) {
  const json* type = Member(object, "token_type");
  if (type == nullptr) return true;
  return type->is_string() &&
         EqualsIgnoringAsciiCase(type->get_ref<const std::string&>(), "Bearer");
}

void ReadError(const json& error, const json& object, const SecretTexts& secrets,
               TokenAnswer& out) {
  const std::string code = error.is_string() ? error.get<std::string>() : error.dump();
  const std::optional<std::string> description = StringMember(object, "error_description");
  out.error = Utf8ToUtf16(ComposeErrorText(
      code, description ? std::optional<std::string_view>(*description) : std::nullopt, secrets));
}

}  // namespace

int32_t ReadTokenAnswer(const EndpointAnswer& answer, const SecretTexts& secrets,
                        TokenAnswer& out) {
  if (answer.status >= 300 && answer.status <= 399) return kOAuthRedirected;
  const bool success = answer.status >= 200 && answer.status <= 299;
  const json document = json::parse(answer.body, nullptr, /*allow_exceptions=*/false);
  const json* error = document.is_object() ? Member(document, "error") : nullptr;
  if (!success && error == nullptr) return kOAuthHttpError;
  if (document.is_discarded()) return kOAuthNotJson;
  if (!document.is_object()) return kOAuthNotJsonObject;

  out = TokenAnswer{};
  out.httpStatus = answer.status;
  out.tokenType = TextMember(document, "token_type");
  out.refreshToken = TextMember(document, "refresh_token");
  out.scope = TextMember(document, "scope");
  out.expiresIn = ExpiresIn(document);
  if (error != nullptr) {
    ReadError(*error, document, secrets, out);
    return 1;
  }
  const std::optional<std::string> token = StringMember(document, "access_token");
  if (token && IsAccessTokenText(*token) && IsBearerType(document)) {
    out.accessToken = Utf8ToUtf16(*token);
  }
  return 1;
}

}  // namespace RESTClient::oauth
