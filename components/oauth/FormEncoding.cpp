/*
 * Encodes text byte by byte and joins the encoded pairs into a body, so that "&" and "=" inside a
 * name or value cannot be mistaken for separators.
 */
#include "FormEncoding.h"

namespace RESTClient::oauth {

namespace {

bool IsKept(unsigned char byte) noexcept {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

}  // namespace

std::string FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Without the cast, a signed char above 7F would give a negative table index. Byte C3 becomes
    // "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if (IsKept(byte)) {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string EncodeFormBody(const std::vector<FormParameter>& parameters) {
  std::string body;
  for (const FormParameter& parameter : parameters) {
    // Even a pair with an empty name adds "=", so an empty body means the first pair.
    if (!body.empty()) body += '&';
    body += FormEncode(parameter.name);
    body += '=';
    body += FormEncode(parameter.value);
  }
  return body;
}

}  // namespace RESTClient::oauth
