// Which charset code page 0 stands for at the moment of a call: the process
// locale's, as the host's setlocale left it.
#pragma once

#include <cstddef>

namespace RESTClient::platform {

enum class AnsiCharsetKind {
  kWindows1252,  // the locale is plain ASCII (a process that never set one)
  kUtf8,
  kNamed,  // any other charset, converted through the system's converter
};

struct AnsiCharset {
  AnsiCharsetKind kind;
  char name[64];  // the charset's own name; set for kNamed
};

// Read at every call, so that a later setlocale takes effect. False when the
// locale names a charset too long to hold.
bool CurrentAnsiCharset(AnsiCharset& charset) noexcept;

}  // namespace RESTClient::platform
