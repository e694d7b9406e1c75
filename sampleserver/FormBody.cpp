/*
 * Turns a form-encoded body into a map of decoded names and values. ParseForm cuts the body at '&'
 * and each piece at its first '='. Only then does FormDecode see the parts, so an escaped %26 or
 * %3D stays data and separates nothing.
 */
#include "FormBody.h"

#include <algorithm>

namespace RESTClient::sampleserver {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> FormDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '+') {
      out += ' ';
    } else if (text[at] != '%') {
      out += text[at];
    } else {
      // Both digits must lie inside the text, so a final "%4" yields -1 and fails. "%2B" gives 2 *
      // 16 + 11 = 43, a '+' that is not turned into a space.
      const int high = at + 2 < text.size() ? HexDigit(text[at + 1]) : -1;
      const int low = at + 2 < text.size() ? HexDigit(text[at + 2]) : -1;
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      at += 2;
    }
  }
  return out;
}

std::optional<FormFields> ParseForm(std::string_view body, std::string& problem) {
  FormFields fields;
  size_t start = 0;
  while (start <= body.size()) {
    const size_t end = std::min(body.find('&', start), body.size());
    const std::string_view piece = body.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const size_t equals = piece.find('=');
    const std::optional<std::string> name = FormDecode(piece.substr(0, equals));
    const std::optional<std::string> value =
        equals == std::string_view::npos ? std::string() : FormDecode(piece.substr(equals + 1));
    if (!name || !value) {
      problem = "the body holds a broken %-escape";
      return std::nullopt;
    }
    // Names are compared decoded, so "a=1&%61=2" counts as a given twice.
    if (!fields.emplace(*name, *value).second) {
      problem = "the parameter " + *name + " is given more than once";
      return std::nullopt;
    }
  }
  return fields;
}

}  // namespace RESTClient::sampleserver
