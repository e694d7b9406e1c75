#include "Utf8ToUtf16.h"

#include <cstddef>
#include <optional>

#include "text/IllFormed.h"
#include "text/Utf8Decode.h"

namespace RESTClient::gridlet {

std::u16string_view ConvertUtf8ToUtf16(std::string_view utf8, std::u16string& scratch) {
  // Never more units than bytes.
  if (scratch.size() < utf8.size()) scratch.resize(utf8.size());
  // The input is valid, so the replacing mode never replaces and always
  // answers a count.
  const std::optional<size_t> units =
      text::DecodeUtf8Into(utf8, text::IllFormed::kReplace, scratch.data());
  return std::u16string_view(scratch.data(), units.value_or(0));
}

}  // namespace RESTClient::gridlet
