// Conversion between UTF-8 and one charset known by its name: iconv on
// Linux (CharsetCodecIconv.cpp, any charset that it knows), the Win32
// code-page functions on Windows (CharsetCodecWin32.cpp, the charsets of
// its table of code pages).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace RESTClient::sampleserver {

class CharsetCodec {
 public:
  // A name as iconv takes it: "UTF-8", "ISO-8859-1", "SHIFT_JIS" (the
  // JIS X 0208 table), "CP932" (Windows-31J), "UTF-16LE" ... in any case.
  explicit CharsetCodec(const char* name);
  ~CharsetCodec();
  CharsetCodec(const CharsetCodec&) = delete;
  CharsetCodec& operator=(const CharsetCodec&) = delete;

  // False when the charset is unknown.
  bool valid() const;

  // All of `utf8` in the charset; nothing when a character has no form in
  // it (or `utf8` is not well-formed).
  std::optional<std::string> fromUtf8(std::string_view utf8);
  // All of `bytes` as UTF-8; nothing at a sequence invalid in the charset.
  std::optional<std::string> toUtf8(std::string_view bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace RESTClient::sampleserver
