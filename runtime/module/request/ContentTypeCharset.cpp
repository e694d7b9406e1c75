#include "module/request/ContentTypeCharset.h"

#include "text/AsciiCase.h"
#include "text/Blanks.h"

namespace RESTClient {
namespace {

constexpr std::u16string_view kCharsetName = u"charset";

using text::EqualsIgnoringAsciiCase;
using text::IsBlank;
using text::TrimBlanks;

// Reads the quoted-string whose opening quote is at `open`, appending its
// content with the backslash escapes undone to `content` (when given).
// Returns the position after the closing quote; an unclosed string runs to
// the end.
size_t ReadQuotedString(std::u16string_view text, size_t open, HostString* content) {
  size_t at = open + 1;
  while (at < text.size()) {
    char16_t unit = text[at++];
    if (unit == u'"') return at;
    // A backslash at the very end escapes nothing and stays.
    if (unit == u'\\' && at < text.size()) unit = text[at++];
    if (content != nullptr) content->push_back(unit);
  }
  return at;
}

// The end of the media type starting at `at`: the next comma outside
// quoted-strings, or the end of the text.
size_t EndOfMediaType(std::u16string_view text, size_t at) {
  while (at < text.size() && text[at] != u',') {
    at = text[at] == u'"' ? ReadQuotedString(text, at, nullptr) : at + 1;
  }
  return at;
}

// One media type: the type and subtype (not checked for their form) and the
// parameters after them. A value that starts with a parameter, such as a
// bare "charset=utf-8", has an empty essence.
struct MediaType {
  std::u16string_view essence;
  size_t parameters;  // where the first parameter starts; npos when none
};

MediaType SplitMediaType(std::u16string_view text) {
  const size_t semicolon = text.find(u';');
  const std::u16string_view head = text.substr(0, semicolon);
  if (head.find(u'=') != std::u16string_view::npos) return {{}, 0};
  return {TrimBlanks(head), semicolon == std::u16string_view::npos ? semicolon : semicolon + 1};
}

// The value of the first charset parameter, from the parameters starting at
// `at`, into `value` (empty when it has none); false when there is none.
bool FindCharsetParameter(std::u16string_view text, size_t at, HostString& value) {
  constexpr size_t kEnd = std::u16string_view::npos;
  while (at != kEnd) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const size_t equals = text.find_first_of(u"=;", at);
    if (equals == kEnd) return false;
    if (text[equals] == u';') {  // a parameter without a value
      at = equals + 1;
      continue;
    }
    const std::u16string_view name = text.substr(at, equals - at);
    at = equals + 1;
    while (at < text.size() && IsBlank(text[at])) ++at;
    value.clear();
    size_t semicolon;
    if (at < text.size() && text[at] == u'"') {
      // What follows the closing quote up to the next ';' is not part of it.
      semicolon = text.find(u';', ReadQuotedString(text, at, &value));
    } else {
      semicolon = text.find(u';', at);
      value.assign(TrimBlanks(text.substr(at, semicolon == kEnd ? kEnd : semicolon - at)));
    }
    if (EqualsIgnoringAsciiCase(name, kCharsetName)) return true;
    at = semicolon == kEnd ? kEnd : semicolon + 1;
  }
  return false;
}

}  // namespace

void ExtractCharset(std::u16string_view contentType, HostString& charset) {
  bool named = false;
  HostString found;
  bool first = true;
  std::u16string_view previousEssence;
  for (size_t at = 0; at <= contentType.size();) {
    const size_t end = EndOfMediaType(contentType, at);
    const std::u16string_view mediaType = TrimBlanks(contentType.substr(at, end - at));
    at = end + 1;
    if (mediaType.empty()) continue;
    const MediaType parts = SplitMediaType(mediaType);
    HostString value;
    const bool names = FindCharsetParameter(mediaType, parts.parameters, value);
    if (names || first || !EqualsIgnoringAsciiCase(parts.essence, previousEssence)) {
      named = names;
      found = std::move(value);
    }
    first = false;
    previousEssence = parts.essence;
  }
  if (!named) return;
  for (char16_t& unit : found) unit = text::UpperAscii(unit);
  charset = std::move(found);
}

}  // namespace RESTClient
