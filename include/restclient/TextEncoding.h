// Fixed text encodings that the host, the transport's SendText and the body
// decoder share.
#pragma once

#include <cstdint>

namespace RESTClient {

enum TextEncoding : int32_t {
  EncodingAnsi = 0,     // the process's 8-bit code page
  EncodingUtf16Le = 1,  // UTF-16, little-endian
  EncodingUtf8 = 2,     // UTF-8
  EncodingUtf16Be = 3,  // UTF-16, big-endian
};

inline constexpr bool IsTextEncoding(int32_t value) {
  return value >= EncodingAnsi && value <= EncodingUtf16Be;
}

}  // namespace RESTClient
