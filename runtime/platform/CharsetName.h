// A charset name as a converter specification gives it: the name, then any
// number of "//IGNORE" or "//TRANSLIT" options (any case). The options say
// how to convert, not from or to what: the conversion between named charsets
// always leaves out what it cannot convert, whatever they say.
#pragma once

#include <string_view>

#include "text/AsciiCase.h"

namespace RESTClient::platform {

constexpr std::string_view CharsetNameWithoutOptions(std::string_view name) noexcept {
  constexpr std::string_view kOptions[] = {"//IGNORE", "//TRANSLIT"};
  bool removed = true;
  while (removed) {
    removed = false;
    for (const std::string_view option : kOptions) {
      if (name.size() >= option.size() &&
          text::EqualsIgnoringAsciiCase(name.substr(name.size() - option.size()), option)) {
        name.remove_suffix(option.size());
        removed = true;
      }
    }
  }
  return name;
}

}  // namespace RESTClient::platform
