/*
 * Narrows UTF-16 text in two passes through the same converter: the first only measures, the
 * second fills a block of exactly that size plus the NUL.
 */
#include "module/text/AnsiText.h"

#include <cstdint>

#include "module/HostMemory.h"
#include "platform/CodePage.h"

namespace RESTClient {

char* ToAnsiText(const char16_t* text) noexcept {
  const size_t length = TextLength(text);
  if (length > INT32_MAX) return nullptr;
  const auto units = static_cast<int32_t>(length);
  int32_t size = 0;
  // The converter treats a length of 0 as an error, so an empty text skips both calls and yields a
  // block holding just the NUL.
  if (units > 0) {
    size = platform::WideCharToMultiByte(platform::kCodePageAnsi, 0, text, units, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return nullptr;
  }
  auto* narrow = static_cast<char*>(ShrAllocate(static_cast<uint32_t>(size) + 1));
  if (narrow == nullptr) return nullptr;
  if (units > 0 && platform::WideCharToMultiByte(platform::kCodePageAnsi, 0, text, units, narrow,
                                                 size, nullptr, nullptr) != size) {
    ShrRelease(narrow);
    return nullptr;
  }
  narrow[size] = 0;
  return narrow;
}

}  // namespace RESTClient
