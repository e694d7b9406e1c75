/*
 * Sorts the codeset name that nl_langinfo gives for the current locale into one of three kinds,
 * comparing names without regard to ASCII case.
 */
#include <langinfo.h>

#include <cstring>
#include <string_view>

#include "platform/AnsiCharset.h"
#include "text/AsciiCase.h"

namespace RESTClient::platform {
namespace {

// ANSI_X3.4-1968 is glibc's codeset name for the C locale; an empty name, which also stands for a
// null result, counts as ASCII.
bool IsPlainAscii(std::string_view codeset) noexcept {
  return codeset.empty() || text::EqualsIgnoringAsciiCase(codeset, "ANSI_X3.4-1968") ||
         text::EqualsIgnoringAsciiCase(codeset, "ASCII") ||
         text::EqualsIgnoringAsciiCase(codeset, "US-ASCII");
}

bool IsUtf8(std::string_view codeset) noexcept {
  return text::EqualsIgnoringAsciiCase(codeset, "UTF-8") ||
         text::EqualsIgnoringAsciiCase(codeset, "UTF8");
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
    // The NUL needs a place too: 63 characters fit, 64 fail, and then `kind` stays unset.
    if (name.size() >= sizeof charset.name) return false;
    charset.kind = AnsiCharsetKind::kNamed;
    std::memcpy(charset.name, name.data(), name.size());
    charset.name[name.size()] = '\0';
  }
  return true;
}

}  // namespace RESTClient::platform
