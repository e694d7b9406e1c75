/*
 * Collects secrets in both spellings and scans a text once from left to right, replacing matches
 * without scanning the replacement again.
 */
#include "SecretRedaction.h"

#include "FormEncoding.h"

namespace RESTClient::oauth {

void SecretTexts::Add(std::string_view secret) {
  if (secret.empty()) return;
  secrets_.emplace_back(secret);
  std::string encoded = FormEncode(secret);
  if (encoded != secret) secrets_.push_back(std::move(encoded));
}

std::string SecretTexts::Redact(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  size_t position = 0;
  while (position < text.size()) {
    const std::string_view rest = text.substr(position);
    size_t longest = 0;
    for (const std::string& secret : secrets_) {
      // Taking the longest match leaves no tail behind: with secrets "abc" and "abcd", "xabcde"
      // becomes "x[redacted]e", not "x[redacted]de".
      if (secret.size() > longest && rest.substr(0, secret.size()) == secret) {
        longest = secret.size();
      }
    }
    if (longest > 0) {
      out += kRedacted;
      position += longest;
    } else {
      out += text[position++];
    }
  }
  return out;
}

}  // namespace RESTClient::oauth
