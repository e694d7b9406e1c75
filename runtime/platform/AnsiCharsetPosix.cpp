#include <langinfo.h>

#include <cstring>
#include <string_view>

#include "platform/AnsiCharset.h"

namespace RESTClient::platform {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsPlainAscii(std::string_view codeset) noexcept {
  return codeset.empty() || EqualsIgnoringAsciiCase(codeset, "ANSI_X3.4-1968") ||
         EqualsIgnoringAsciiCase(codeset, "ASCII") || EqualsIgnoringAsciiCase(codeset, "US-ASCII");
}

bool IsUtf8(std::string_view codeset) noexcept {
  return EqualsIgnoringAsciiCase(codeset, "UTF-8") || EqualsIgnoringAsciiCase(codeset, "UTF8");
}

}  // namespace

bool CurrentAnsiCharset(AnsiCharset& charset) noexcept {
  const char* codeset = nl_langinfo(CODESET);
  const std::string_view name = codeset != nullptr ? codeset : "";
  charset.name[0] = '\0';
  if (IsPlainAscii(name)) {
    charset.kind = AnsiCharsetKind::kWindows1252;
  } else if (IsUtf8(name)) {
    charset.kind = AnsiCharsetKind::kUtf8;
  } else {
    if (name.size() >= sizeof charset.name) return false;
    charset.kind = AnsiCharsetKind::kNamed;
    std::memcpy(charset.name, name.data(), name.size());
    charset.name[name.size()] = '\0';
  }
  return true;
}

}  // namespace RESTClient::platform
