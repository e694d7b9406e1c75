// The request headers of one transport object: storage in insertion order
// (a name may occur several times) and the validation that keeps header
// injection out. Independent of the HTTP backend.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AsciiText.h"

namespace RESTClient::transport {

// RFC 9110 tchar: the characters of a header name or a method.
bool IsTokenChar(char16_t unit) noexcept;
// A non-empty sequence of tchar.
bool IsToken(std::u16string_view text) noexcept;
// EqualsIgnoringAsciiCase and TrimBlanks (SP and HTAB) of UTF-16 text come
// from the text library through AsciiText.h.

struct RequestHeader {
  std::u16string name;
  std::u16string value;  // without surrounding blanks; may be empty
};

class RequestHeaders {
 public:
  // Appends one header after validating it. Returns 1, or
  // kTransportInvalidHeader (a name that is no token, a control character
  // other than HTAB in the value) with nothing changed. Blanks around the
  // value are dropped.
  // May throw std::bad_alloc (nothing changed then either).
  int32_t Add(std::u16string_view name, std::u16string_view value);

  // Appends every "Name: value" line of a block (CR LF or LF separated,
  // empty lines skipped). Every line is validated before any is added: one
  // bad line (no colon, a name that is no token, a control character other
  // than HTAB, a lone CR among them) refuses the whole block with
  // kTransportInvalidHeader and changes nothing.
  int32_t PutBlock(std::u16string_view block);

  void Clear() noexcept { headers_.clear(); }

  // The values of every header of that name (ASCII case-insensitive) joined
  // by ", " into `joined`; false (and `joined` untouched) when none.
  bool Find(std::u16string_view name, std::u16string& joined) const;

  // True when a header of that name is set.
  bool Contains(std::u16string_view name) const noexcept;

  // Writes into `block` (in the room it has already) the "Name: value"
  // lines ("Name:" for an empty value) joined by CR LF, no CR LF after the
  // last; empty when no header is set.
  void WriteBlock(std::u16string& block) const;
  std::u16string Block() const {
    std::u16string block;
    WriteBlock(block);
    return block;
  }

  const std::vector<RequestHeader>& list() const noexcept { return headers_; }

 private:
  std::vector<RequestHeader> headers_;
};

}  // namespace RESTClient::transport
