/*
 * Asks Windows about a short list of code pages and answers true for everything else.
 */
#include "SystemCharsets.h"

#if defined(_WIN32)
#include <windows.h>

#include <cstdint>

#include "text/AsciiCase.h"
#endif

namespace RESTClient::test {

bool SystemHasCharset([[maybe_unused]] std::string_view name) {
#if defined(_WIN32)
  struct CodePage {
    std::string_view charset;
    uint32_t number;
  };
  static constexpr CodePage kNotEverywhere[] = {
      {"ISO-2022-JP", 50220}, {"GB18030", 54936}, {"HZ-GB-2312", 52936}};
  for (const CodePage& page : kNotEverywhere) {
    // Only a listed name depends on the system; an unlisted one, even if unknown, falls through to
    // true.
    if (text::EqualsIgnoringAsciiCase(name, page.charset)) return IsValidCodePage(page.number) != 0;
  }
#endif
  return true;
}

}  // namespace RESTClient::test
