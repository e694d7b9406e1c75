// Decoders of the Unicode encoding forms, with GNU libiconv's rules for what
// is invalid and how much of it is skipped.
#pragma once

#include "platform/CodePointCodec.h"
#include "platform/UnicodeForm.h"

namespace RESTClient::platform {

// UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing
// past U+10FFFF. An invalid byte is skipped alone, so that what follows it is
// read afresh; a valid beginning cut off by the end of the input is
// incomplete.
class Utf8PointDecoder final : public CodePointDecoder {
 public:
  DecodeStop Decode(const uint8_t*& input, const uint8_t* end, CodePoint* points, size_t capacity,
                    size_t& count) noexcept override;
};

// UTF-16, UCS-2, UTF-32 and UCS-4 in either byte order. An invalid unit is
// skipped (2 or 4 bytes: a lone surrogate, a surrogate in UCS-2, a value
// that is no scalar value in UTF-32 or above 0x7FFFFFFF in UCS-4); a unit or
// pair cut off by the end of the input is incomplete. In the forms without
// a named order, U+FEFF is a byte order mark wherever it stands, and its
// swapped form switches the order of what follows.
class UnitPointDecoder final : public CodePointDecoder {
 public:
  explicit UnitPointDecoder(UnicodeForm form) noexcept;
  DecodeStop Decode(const uint8_t*& input, const uint8_t* end, CodePoint* points, size_t capacity,
                    size_t& count) noexcept override;

 private:
  UnicodeForm::Kind kind_;
  bool marked_;
  bool little_;
};

}  // namespace RESTClient::platform
