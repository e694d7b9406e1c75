/*
 * Finds the charset parameter in a Content-Type header by lowering the whole value once and
 * walking its parameters from semicolon to semicolon. The first charset with an equals sign
 * decides, and the result can be passed straight to IsUtf8CharsetName, which compares exactly.
 */
#include "ContentTypeCharset.h"

#include "Utf8.h"

namespace RESTClient::host {

namespace {

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return text;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> ContentTypeCharset(std::u16string_view name, std::u16string_view value) {
  if (LowerCase(Utf8FromUtf16(name)) != "content-type") return std::nullopt;
  const std::string lower = LowerCase(Utf8FromUtf16(value));
  std::string_view rest = lower;
  // The parameters follow the media type, each after a ';'.
  for (size_t semicolon = rest.find(';'); semicolon != std::string_view::npos;
       semicolon = rest.find(';')) {
    // Dropping everything through the semicolon skips the media type on the first round and the
    // parameter just examined on later ones.
    rest.remove_prefix(semicolon + 1);
    std::string_view parameter = Trimmed(rest.substr(0, rest.find(';')));
    if (!parameter.starts_with("charset")) continue;
    parameter = Trimmed(parameter.substr(7));
    // Also turns away longer names: "charsets=x" leaves "s=x" here. Blanks around the equals sign
    // are accepted.
    if (parameter.empty() || parameter.front() != '=') continue;
    parameter = Trimmed(parameter.substr(1));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (parameter.size() >= 2 && parameter.front() == '"' && parameter.back() == '"') {
      parameter = parameter.substr(1, parameter.size() - 2);
    }
    // Copied, because the view points into the local `lower`. "charset=" gives an empty string,
    // not nullopt.
    return std::string(parameter);
  }
  return std::nullopt;
}

bool IsUtf8CharsetName(std::string_view charset) {
  return charset == "utf-8" || charset == "utf8";
}

}  // namespace RESTClient::host
