// Encoders of the Unicode encoding forms. What a form cannot represent is
// left out: surrogate code points and values past U+10FFFF everywhere but
// in UCS-4, values past U+FFFF in UCS-2, and U+FFFE in the two forms that
// write no order of their own (it would read back as a swapped mark).
#pragma once

#include "platform/CodePointCodec.h"
#include "platform/UnicodeForm.h"

namespace RESTClient::platform {

class Utf8PointEncoder final : public CodePointEncoder {
 public:
  EncodeStop Encode(const CodePoint* points, size_t count, uint8_t*& output,
                    uint8_t* end) noexcept override;
};

// UTF-16 and UTF-32 without a named order are written big-endian after a
// byte order mark (written with the first character); UCS-2 and UCS-4
// without one big-endian, unmarked.
class UnitPointEncoder final : public CodePointEncoder {
 public:
  explicit UnitPointEncoder(UnicodeForm form) noexcept;
  EncodeStop Encode(const CodePoint* points, size_t count, uint8_t*& output,
                    uint8_t* end) noexcept override;

 private:
  bool Represents(CodePoint point) const noexcept;

  UnicodeForm::Kind kind_;
  bool marked_;
  bool little_;
  bool markPending_;
};

}  // namespace RESTClient::platform
