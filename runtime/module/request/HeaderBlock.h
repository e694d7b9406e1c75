// Text operations on a request header block: "Name: value" lines joined by
// CR LF. They work on views and allocate nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace RESTClient {

// A line of a block: [begin, end), where `end` lies behind the line's CR LF
// (or at the end of the block for a last line without one).
struct HeaderLineSpan {
  size_t begin;
  size_t end;
};

// The first line whose field name is `name`: the text before the line's
// colon, blanks before the colon ignored, compared without regard to ASCII
// case. A name inside a longer name or inside a value never matches.
std::optional<HeaderLineSpan> FindHeaderLine(std::u16string_view block, std::u16string_view name);

// True when `text` holds a NUL code unit; such text cannot cross the
// transport's NUL-terminated interface without being cut short.
bool HoldsNul(std::u16string_view text);

}  // namespace RESTClient
