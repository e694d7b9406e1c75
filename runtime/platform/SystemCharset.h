// Every other charset, through the system's converter: decoded into code
// points and encoded from them, so that the module's rules for invalid input
// and for characters left out hold for them as for the Unicode forms. The
// converter is glibc's iconv on Linux (SystemCharsetIconv.cpp) and the
// Windows code pages on Windows (SystemCharsetWin32.cpp, with the names of
// CodePageLabels.h).
//
// On Linux the same converter also serves the locale charsets of code page
// 0 (NamedCharset.h), which replace what they cannot convert instead of
// leaving it out; on Windows code page 0 is the system's own, and those
// variants do not exist.
#pragma once

#include "platform/CodePointCodec.h"
#include "platform/CodePointSet.h"

namespace RESTClient::platform {

#if !defined(_WIN32)
// What a decoder does with a byte of invalid input.
enum class InvalidInput : unsigned char {
  kSkip,     // leave it out
  kReplace,  // U+FFFD in its place
};
#endif

// Invalid input is handled one byte at a time, from where the converter
// stopped, so that its shift state stays what the text made it.
class SystemCharsetDecoder final : public CodePointDecoder {
 public:
#if defined(_WIN32)
  explicit SystemCharsetDecoder(const char* charset) noexcept;
#else
  explicit SystemCharsetDecoder(const char* charset,
                                InvalidInput invalid = InvalidInput::kSkip) noexcept;
#endif
  ~SystemCharsetDecoder() override;
  SystemCharsetDecoder(const SystemCharsetDecoder&) = delete;
  SystemCharsetDecoder& operator=(const SystemCharsetDecoder&) = delete;

  // False when the converter does not know the charset.
  bool IsOpen() const noexcept;
  DecodeStop Decode(const uint8_t*& input, const uint8_t* end, CodePoint* points, size_t capacity,
                    size_t& count) noexcept override;
  DecodeStop Flush(CodePoint* points, size_t capacity, size_t& count) noexcept override;

 private:
  void* converter_;
#if !defined(_WIN32)
  InvalidInput invalid_;
#endif
};

// A character the charset cannot represent is left out and remembered, so
// that the converter is stopped once per such character and not once per
// occurrence: a text full of them costs what a convertible one costs. With
// a substitute (Linux), each such character (a lone surrogate included)
// becomes that byte instead.
class SystemCharsetEncoder final : public CodePointEncoder {
 public:
  explicit SystemCharsetEncoder(const char* charset) noexcept;
#if !defined(_WIN32)
  SystemCharsetEncoder(const char* charset, char substitute) noexcept;
#endif
  ~SystemCharsetEncoder() override;
  SystemCharsetEncoder(const SystemCharsetEncoder&) = delete;
  SystemCharsetEncoder& operator=(const SystemCharsetEncoder&) = delete;

  bool IsOpen() const noexcept;
  EncodeStop Encode(const CodePoint* points, size_t count, uint8_t*& output,
                    uint8_t* end) noexcept override;
  EncodeStop Finish(uint8_t*& output, uint8_t* end) noexcept override;

#if defined(_WIN32)
 private:
  void* converter_;
#else
  // Whether a substitute was written.
  bool Substituted() const noexcept {
    return substituted_;
  }

 private:
  EncodeStop EncodeKept(const CodePoint* points, size_t count, uint8_t*& output,
                        uint8_t* end) noexcept;
  EncodeStop EncodeSubstituting(const CodePoint* points, size_t count, uint8_t*& output,
                                uint8_t* end) noexcept;

  void* converter_;
  CodePointSet unrepresentable_;
  bool substitutes_ = false;
  char substitute_ = 0;
  bool substituted_ = false;
#endif
};

}  // namespace RESTClient::platform
