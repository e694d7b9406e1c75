/*
 * Builds the printable text of an error answer in two passes. The code and the description are
 * first redacted separately, except that a registered code is copied unchanged; the joined text
 * then has its control characters replaced. Redaction has to come first, because a secret
 * containing a control character would no longer match once that character was replaced.
 */
#include "ErrorText.h"

namespace RESTClient::oauth {

// The match is exact and case-sensitive: "Invalid_Grant" is not registered and goes through
// redaction.
bool IsRegisteredErrorCode(std::string_view code) noexcept {
  static constexpr std::string_view kCodes[] = {"invalid_request",
                                                "invalid_client",
                                                "invalid_grant",
                                                "unauthorized_client",
                                                "unsupported_grant_type",
                                                "invalid_scope",
                                                "access_denied",
                                                "server_error",
                                                "temporarily_unavailable",
                                                "invalid_token",
                                                "insufficient_scope",
                                                "authorization_pending",
                                                "slow_down",
                                                "expired_token",
                                                "invalid_target",
                                                "unsupported_token_type"};
  for (const std::string_view registered : kCodes) {
    if (code == registered) return true;
  }
  return false;
}

namespace {

// C0 controls, DEL and C1 controls (U+0080 to U+009F, C2 80 to C2 9F).
std::string ReplaceControls(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      // A C1 control takes two bytes, and both are replaced by one U+FFFD: C2 85 becomes EF BF BD,
      // while C2 A9 is kept. A lone byte from 80 to 9F is not tested, since it also occurs inside
      // ordinary characters, as 82 does in E2 82 AC.
      out += kReplacement;
    } else if (byte == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += kReplacement;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string ComposeErrorText(std::string_view code, std::optional<std::string_view> description,
                             const SecretTexts& secrets) {
  std::string text = IsRegisteredErrorCode(code) ? std::string(code) : secrets.Redact(code);
  // An empty description counts as absent, so the text does not end in a dangling ": ".
  if (description && !description->empty()) {
    text += ": ";
    text += secrets.Redact(*description);
  }
  return ReplaceControls(text);
}

}  // namespace RESTClient::oauth
