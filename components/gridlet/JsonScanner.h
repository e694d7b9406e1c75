// The tokens of a JSON text (RFC 8259) in UTF-8: white space, strings with
// their escapes undone, numbers as written, the three literals. Strict:
// strings must be valid UTF-8 (RFC 3629: no overlong forms, no encoded
// surrogates, nothing beyond U+10FFFF), control characters must be
// escaped, and a \u escape of a surrogate must be one half of a pair.
// JsonReader.h puts the tokens together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace RESTClient::gridlet {

class JsonScanner {
 public:
  explicit JsonScanner(std::string_view text)
      : at_(reinterpret_cast<const uint8_t*>(text.data())), end_(at_ + text.size()) {}

  bool AtEnd() const { return at_ == end_; }
  // The byte at the position; 0 at the end (a NUL byte is no valid token
  // either).
  char Peek() const { return AtEnd() ? '\0' : static_cast<char>(*at_); }
  void Advance() { ++at_; }

  // A UTF-8 byte order mark at the start.
  void SkipByteOrderMark();
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  // At a quote: the string's text, UTF-8 with its escapes undone, in
  // `value` (a view of the body, or of a buffer of the scanner's that the
  // next string reuses). False for an invalid string.
  bool ScanString(std::string_view& value);
  // At '-' or a digit: the number's text exactly as written.
  bool ScanNumber(std::string_view& text);
  // The literal exactly, at the position.
  bool ScanLiteral(std::string_view literal);

 private:
  // The length of the UTF-8 sequence at the position, 0 when invalid.
  size_t Utf8SequenceLength() const;
  bool ScanEscape();
  bool ScanHexUnit(uint32_t& unit);
  bool ScanDigits();

  const uint8_t* at_;
  const uint8_t* const end_;
  std::string unescaped_;
};

}  // namespace RESTClient::gridlet
