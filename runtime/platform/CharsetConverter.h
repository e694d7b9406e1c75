// Conversion of a whole buffer between two charsets known by name, with the
// rules of GNU libiconv's "//IGNORE", which hosts and servers have been
// relying on:
//   - input that is invalid in the source charset is skipped and the
//     conversion goes on: 4 bytes at a time in UCS-4 and UTF-32, 2 in UCS-2
//     and UTF-16, 1 in every other charset;
//   - a character the target cannot represent is left out;
//   - UTF-16, UCS-2, UTF-32 and UCS-4 without a byte order mark are read
//     big-endian (RFC 2781); a mark anywhere in the text sets the order of
//     what follows and is not a character; UTF-16 and UTF-32 are written
//     big-endian after a mark, UCS-2 and UCS-4 big-endian without one;
//   - stateful charsets (ISO-2022-*, HZ, UTF-7, ...) keep their shift state
//     across everything skipped or left out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/PlatformExport.h"

namespace RESTClient::platform {

enum class CharsetConversion : uint8_t {
  kConverted,        // all of the input is converted
  kUnknownCharset,   // a name that no converter answers to
  kIncompleteInput,  // the input ends inside a character
  kOutputFull,       // the output would not fit the capacity
  kFailed,           // the system converter broke down, or no memory
};

// Converts `inputSize` bytes into at most `capacity` bytes at `output` and
// sets `*produced` to the bytes written when the result is kConverted.
PLATFORM_API CharsetConversion ConvertCharsetBytes(const char* sourceCharset,
                                                   const char* targetCharset, const uint8_t* input,
                                                   size_t inputSize, uint8_t* output,
                                                   size_t capacity, size_t* produced) noexcept;

// Whether ConvertCharsetBytes reads `charset` as UTF-8.
PLATFORM_API bool IsUtf8Charset(const char* charset) noexcept;

// ConvertCharsetBytes from UTF-8 to UTF-16LE, with the same rules and the
// same result, straight into the caller's units (host byte order) with the
// code-page decoder's fast paths: the one conversion of big response bodies.
// `units` has room for `inputSize` units (no character gives more units
// than it has bytes), or is null to count them only. kConverted with
// `*unitCount` set, or kIncompleteInput (the units are then of no use).
PLATFORM_API CharsetConversion ConvertUtf8ToUtf16(const uint8_t* input, size_t inputSize,
                                                  char16_t* units, size_t* unitCount) noexcept;

}  // namespace RESTClient::platform
