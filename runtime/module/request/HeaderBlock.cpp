/*
 * Searches a header block line by line and returns offsets into it, so a caller can cut a line
 * without the block being copied here.
 */
#include "module/request/HeaderBlock.h"

#include "text/AsciiCase.h"
#include "text/Blanks.h"

namespace RESTClient {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// The field name of a line (without its CR LF), or nullopt when it has no
// colon.
std::optional<std::u16string_view> FieldName(std::u16string_view line) {
  // The first colon ends the name, so "Host: a:80" gives "Host".
  const size_t colon = line.find(u':');
  if (colon == std::u16string_view::npos) return std::nullopt;
  std::u16string_view name = line.substr(0, colon);
  while (!name.empty() && text::IsBlank(name.back())) name.remove_suffix(1);
  return name;
}

}  // namespace

std::optional<HeaderLineSpan> FindHeaderLine(std::u16string_view block, std::u16string_view name) {
  size_t begin = 0;
  while (begin < block.size()) {
    const size_t lineBreak = block.find(kLineBreak, begin);
    const size_t lineEnd = lineBreak == std::u16string_view::npos ? block.size() : lineBreak;
    // The span takes in the CR LF, so cutting it leaves no empty line. In "A: 1\r\nB: 2" the lines
    // are [0, 6) and [6, 10); the second ends at the block's size, which also ends the loop.
    const size_t next =
        lineBreak == std::u16string_view::npos ? block.size() : lineBreak + kLineBreak.size();
    const auto fieldName = FieldName(block.substr(begin, lineEnd - begin));
    if (fieldName && text::EqualsIgnoringAsciiCase(*fieldName, name))
      return HeaderLineSpan{begin, next};
    begin = next;
  }
  return std::nullopt;
}

bool HoldsNul(std::u16string_view text) {
  return text.find(char16_t{0}) != std::u16string_view::npos;
}

}  // namespace RESTClient
