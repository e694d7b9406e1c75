#include "RequestCharset.h"

#include "Utf8.h"
#include "text/AsciiCase.h"
#include "text/Blanks.h"

namespace RESTClient::host {

// The command may use the module's public interface only, so this is a small
// copy of the module's reading of the charset parameter
// (runtime/module/request/ContentTypeCharset.cpp), held to the same rules
// and rows of tests: RFC 9110 parameters, quoted-strings with their escapes,
// and of fields joined by ", " the charset that browsers take. A change to
// one belongs in the other.
namespace {

using text::IsBlank;
using text::LowerAsciiCopy;
using text::TrimBlanks;

// The position after the quoted-string opened at `open` (the end when it is
// not closed); its content, escapes undone, is appended to `content` when
// given.
size_t ReadQuotedString(std::string_view text, size_t open, std::string* content) {
  size_t at = open + 1;
  while (at < text.size()) {
    char c = text[at++];
    if (c == '"') return at;
    if (c == '\\' && at < text.size()) c = text[at++];
    if (content != nullptr) content->push_back(c);
  }
  return at;
}

// The next comma outside quoted-strings from `at`, or the end.
size_t EndOfMediaType(std::string_view text, size_t at) {
  while (at < text.size() && text[at] != ',') {
    at = text[at] == '"' ? ReadQuotedString(text, at, nullptr) : at + 1;
  }
  return at;
}

// The first charset parameter (its value may be empty) among the parameters
// that start at `at`.
std::optional<std::string> CharsetParameter(std::string_view text, size_t at) {
  constexpr size_t kEnd = std::string_view::npos;
  while (at != kEnd) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const size_t equals = text.find_first_of("=;", at);
    if (equals == kEnd) return std::nullopt;
    if (text[equals] == ';') {
      at = equals + 1;
      continue;
    }
    const std::string_view name = text.substr(at, equals - at);
    at = equals + 1;
    while (at < text.size() && IsBlank(text[at])) ++at;
    std::string value;
    size_t semicolon;
    if (at < text.size() && text[at] == '"') {
      semicolon = text.find(';', ReadQuotedString(text, at, &value));
    } else {
      semicolon = text.find(';', at);
      value = TrimBlanks(text.substr(at, semicolon == kEnd ? kEnd : semicolon - at));
    }
    if (name == "charset") return value;
    at = semicolon == kEnd ? kEnd : semicolon + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ContentTypeCharset(std::u16string_view name, std::u16string_view value) {
  if (LowerAsciiCopy(Utf8FromUtf16(name)) != "content-type") return std::nullopt;
  const std::string lower = LowerAsciiCopy(Utf8FromUtf16(value));
  const std::string_view text = lower;
  std::optional<std::string> charset;
  std::optional<std::string_view> previousEssence;
  for (size_t at = 0; at <= text.size();) {
    const size_t end = EndOfMediaType(text, at);
    const std::string_view mediaType = TrimBlanks(text.substr(at, end - at));
    at = end + 1;
    if (mediaType.empty()) continue;
    // A value that starts with a parameter has no type: its essence is empty.
    const size_t semicolon = mediaType.find(';');
    const std::string_view head = mediaType.substr(0, semicolon);
    const bool typeless = head.find('=') != std::string_view::npos;
    const std::string_view essence = typeless ? std::string_view() : TrimBlanks(head);
    const size_t parameters = typeless                              ? 0
                              : semicolon == std::string_view::npos ? semicolon
                                                                    : semicolon + 1;
    std::optional<std::string> named = CharsetParameter(mediaType, parameters);
    if (named || essence != previousEssence) charset = std::move(named);
    previousEssence = essence;
  }
  // An empty name (charset=, charset="") names none.
  if (charset && charset->empty()) return std::nullopt;
  return charset;
}

bool IsUtf8CharsetName(std::string_view charset) {
  return charset == "utf-8" || charset == "utf8";
}

}  // namespace RESTClient::host
