// A text as a JSON string, quotes included, with the fewest escapes: the
// quote, the backslash and the control characters U+0000..U+001F (the
// short forms \b \f \n \r \t where JSON has them, \u00XX otherwise);
// everything else is copied as it is. The same rule for UTF-8 (nested
// values of an import) and UTF-16 (exports) makes one canonical form. A
// UTF-16 text with an unpaired surrogate has no such form: no UTF-8 holds
// it, and its \u escape is refused by JSON readers, our import among them.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::gridlet {

namespace escape_detail {

inline constexpr char kHexDigits[] = "0123456789abcdef";

template <typename Text>
void AppendUnicodeEscape(Text& out, char16_t unit) {
  using Char = typename Text::value_type;
  const Char escape[6] = {Char('\\'),
                          Char('u'),
                          Char(kHexDigits[(unit >> 12) & 0xF]),
                          Char(kHexDigits[(unit >> 8) & 0xF]),
                          Char(kHexDigits[(unit >> 4) & 0xF]),
                          Char(kHexDigits[unit & 0xF])};
  out.append(escape, 6);
}

// `out` is a std::basic_string or a memory::GrowingArray of characters.
template <typename Text>
void AppendEscaped(Text& out, char16_t unit) {
  using Char = typename Text::value_type;
  char escaped;
  switch (unit) {
    case u'"':
    case u'\\':
      escaped = static_cast<char>(unit);
      break;
    case u'\b':
      escaped = 'b';
      break;
    case u'\f':
      escaped = 'f';
      break;
    case u'\n':
      escaped = 'n';
      break;
    case u'\r':
      escaped = 'r';
      break;
    case u'\t':
      escaped = 't';
      break;
    default:
      AppendUnicodeEscape(out, unit);
      return;
  }
  const Char pair[2] = {Char('\\'), Char(escaped)};
  out.append(pair, 2);
}

inline bool NeedsEscape(char byte) {
  return byte == '"' || byte == '\\' || static_cast<unsigned char>(byte) < 0x20;
}

inline bool NeedsEscape(char16_t unit) {
  return unit == u'"' || unit == u'\\' || unit < 0x20 || (unit >= 0xD800 && unit <= 0xDFFF);
}

inline bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace escape_detail

// Appends `text` (valid UTF-8) as a JSON string to a text of bytes
// (std::string, memory::GrowingArray<char>).
template <typename Bytes>
void AppendJsonString(Bytes& out, std::string_view text) {
  out.push_back('"');
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!escape_detail::NeedsEscape(text[i])) continue;
    out.append(text.data() + runStart, i - runStart);
    escape_detail::AppendEscaped(out, static_cast<char16_t>(static_cast<unsigned char>(text[i])));
    runStart = i + 1;
  }
  out.append(text.data() + runStart, text.size() - runStart);
  out.push_back('"');
}

// Appends `text` as a JSON string; false, with `out` unspecified, when it
// holds an unpaired surrogate.
inline bool AppendJsonString(std::u16string& out, std::u16string_view text) {
  using namespace escape_detail;
  out.push_back(u'"');
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (!NeedsEscape(unit)) continue;
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;  // a pair: copied as it is
      continue;
    }
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return false;
    out.append(text.data() + runStart, i - runStart);
    AppendEscaped(out, unit);
    runStart = i + 1;
  }
  out.append(text.data() + runStart, text.size() - runStart);
  out.push_back(u'"');
  return true;
}

}  // namespace RESTClient::gridlet
