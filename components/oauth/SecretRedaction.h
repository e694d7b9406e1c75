// The secrets of one token request (client secret, password, grant values,
// extra body parameter and header values, the Basic credentials), kept so
// that no text the component hands out repeats one: a server that echoes
// what it got in its error description must not make the component reveal
// a secret in an error text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RESTClient::oauth {

// What stands in a text in place of a secret.
inline constexpr std::string_view kRedacted = "[redacted]";

class SecretTexts {
 public:
  // Remembers `secret` (UTF-8) as it is and in its form-encoded spelling,
  // the two ways it goes over the wire; an empty text is no secret.
  // May throw std::bad_alloc.
  void Add(std::string_view secret);

  // `text` (UTF-8) with every occurrence of a secret replaced by kRedacted;
  // where secrets overlap, the longest one that starts first is replaced.
  // May throw std::bad_alloc.
  std::string Redact(std::string_view text) const;

 private:
  std::vector<std::string> secrets_;
};

}  // namespace RESTClient::oauth
