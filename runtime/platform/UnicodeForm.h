// The Unicode encoding forms that the module converts itself, and the names
// they answer to. They read and write byte order as GNU libiconv does, which
// the system converter of this machine does not.
#pragma once

#include <optional>

namespace RESTClient::platform {

struct UnicodeForm {
  enum class Kind : unsigned char {
    kUtf8,
    kUtf16,  // surrogate pairs, up to U+10FFFF
    kUcs2,   // one unit per character, no surrogates
    kUtf32,  // Unicode scalar values
    kUcs4,   // any value up to 0x7FFFFFFF
  };
  enum class Order : unsigned char {
    kMarked,  // byte order marks anywhere set the order, big-endian until one does
    kBig,
    kLittle,
  };
  Kind kind;
  Order order;
};

// The form a charset name stands for (ASCII case ignored, a trailing
// "//IGNORE" or "//TRANSLIT" disregarded), or nullopt for any other charset.
std::optional<UnicodeForm> FindUnicodeForm(const char* name) noexcept;

}  // namespace RESTClient::platform
