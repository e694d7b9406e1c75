/*
 * Parses a Content-Type value by cutting it at semicolons, from left to right. The type before the
 * first one is checked and lowered, then each parameter is split into name and value, and a broken
 * one makes the whole value fail. Parameters other than charset are checked but not kept.
 */
#include "MediaType.h"

#include <algorithm>

#include "HttpMessage.h"

namespace RESTClient::sampleserver {

namespace {

// The result still points into the caller's text, which the pointer arithmetic in ParseMediaType
// relies on.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsTokenCharacter(char c) {
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         kSymbols.find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  // The test for empty is needed because all_of is true for an empty range.
  return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenCharacter);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A parameter value: a token or a quoted string; nothing when broken.
std::optional<std::string> ParameterValue(std::string_view text) {
  // An empty unquoted value fails as a token, while a quoted "" gives an empty string.
  if (text.empty() || text.front() != '"') {
    if (!IsToken(text)) return std::nullopt;
    return std::string(text);
  }
  std::string value;
  for (size_t at = 1; at < text.size(); ++at) {
    if (text[at] == '"') {
      // Text after the closing quote makes the value broken.
      if (at + 1 != text.size()) return std::nullopt;
      return value;
    }
    // The backslash is dropped and the next character kept as it is, even a quote. A backslash at
    // the very end has nothing to escape.
    if (text[at] == '\\' && ++at == text.size()) return std::nullopt;
    value += text[at];
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

bool MediaType::isJson() const {
  return type == "application/json" ||
         (type.starts_with("application/") && type.ends_with("+json"));
}

bool MediaType::isForm() const {
  return type == "application/x-www-form-urlencoded";
}

std::optional<MediaType> ParseMediaType(std::string_view value) {
  // Quoted parameter values may hold ';', so parameters are cut one by one.
  size_t end = value.find(';');
  const std::string_view type = Trim(value.substr(0, end));
  const size_t slash = type.find('/');
  // A second slash fails too, since '/' is not a token character.
  if (slash == std::string_view::npos || !IsToken(type.substr(0, slash)) ||
      !IsToken(type.substr(slash + 1))) {
    return std::nullopt;
  }
  MediaType media{Lower(type), std::nullopt};
  while (end != std::string_view::npos) {
    std::string_view rest = Trim(value.substr(end + 1));
    if (rest.empty()) break;  // a trailing ';'
    const size_t equals = rest.find('=');
    // This also refuses an empty parameter between two semicolons and a space before the '='.
    if (equals == std::string_view::npos || !IsToken(rest.substr(0, equals))) return std::nullopt;
    const std::string_view name = rest.substr(0, equals);
    rest.remove_prefix(equals + 1);
    // The value runs to the next ';' outside quotes.
    size_t stop = 0;
    bool quoted = false;
    for (; stop < rest.size(); ++stop) {
      // Skipping the escaped character may carry `stop` past the end; substr clamps it, and
      // ParameterValue then refuses the unclosed quote.
      if (quoted && rest[stop] == '\\') {
        ++stop;
      } else if (rest[stop] == '"') {
        quoted = !quoted;
      } else if (!quoted && rest[stop] == ';') {
        break;
      }
    }
    const std::optional<std::string> parameter = ParameterValue(Trim(rest.substr(0, stop)));
    if (!parameter) return std::nullopt;
    // The first charset wins; later ones are checked but ignored.
    if (EqualsIgnoringCase(name, "charset") && !media.charset) media.charset = *parameter;
    // Turns the position in `rest` back into one in `value`. In text/plain; a="x;y"; charset=utf-8
    // the quoted value starts at 14 and stop is 5, so end becomes 19, the second separator.
    end = stop < rest.size() ? static_cast<size_t>(rest.data() + stop - value.data())
                             : std::string_view::npos;
  }
  return media;
}

}  // namespace RESTClient::sampleserver
