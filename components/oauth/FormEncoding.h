// The application/x-www-form-urlencoded form of token request bodies
// (RFC 6749 Appendix B): UTF-8 bytes, ASCII letters, digits and "*-._" kept,
// a space as "+", every other byte as "%XX" (upper-case hexadecimal).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RESTClient::oauth {

struct FormParameter {
  std::string name;   // UTF-8
  std::string value;  // UTF-8
};

// May throw std::bad_alloc.
std::string FormEncode(std::string_view text);

// "name=value" pairs, each part form-encoded, joined by "&".
std::string EncodeFormBody(const std::vector<FormParameter>& parameters);

}  // namespace RESTClient::oauth
