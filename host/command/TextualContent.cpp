#include "TextualContent.h"

#include <string>

#include "text/AsciiCase.h"
#include "text/Blanks.h"

namespace RESTClient::host {

namespace {

constexpr std::u16string_view kTextualApplicationTypes[] = {
    u"json",
    u"xml",
    u"javascript",
    u"x-javascript",
    u"ecmascript",
    u"x-ecmascript",
    u"x-www-form-urlencoded",
    u"yaml",
    u"x-yaml",
    u"ndjson",
    u"x-ndjson",
    u"csv",
    u"sql",
    u"graphql",
};

constexpr std::u16string_view kTextualSuffixes[] = {u"+json", u"+xml", u"+yaml"};

std::u16string Lowered(std::u16string_view text) {
  std::u16string lowered(text);
  for (char16_t& c : lowered) c = text::LowerAscii(c);
  return lowered;
}

}  // namespace

bool IsTextualContentType(std::u16string_view value) {
  // The media type alone: before its parameters, or before a second value
  // where the client joined two header lines.
  if (text::TrimBlanks(value).empty()) return true;
  // "Application/JSON; charset=utf-8" becomes "application/json"; without a separator the whole
  // value is taken.
  const std::u16string type =
      Lowered(text::TrimBlanks(value.substr(0, value.find_first_of(u";,"))));
  const size_t slash = type.find(u'/');
  if (slash == std::u16string::npos || slash == 0 || slash + 1 == type.size()) return false;
  // Both views point into `type`, which must outlive them.
  const std::u16string_view major = std::u16string_view(type).substr(0, slash);
  const std::u16string_view minor = std::u16string_view(type).substr(slash + 1);
  if (major == u"text") return true;
  // Suffixes are tested before the major type is narrowed to application, so that image/svg+xml
  // passes.
  for (std::u16string_view suffix : kTextualSuffixes) {
    if (minor.ends_with(suffix)) return true;
  }
  if (major != u"application") return false;
  for (std::u16string_view known : kTextualApplicationTypes) {
    if (minor == known) return true;
  }
  return false;
}

}  // namespace RESTClient::host
