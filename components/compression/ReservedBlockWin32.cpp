#include <windows.h>

#include <cstdint>

#include "ReservedBlock.h"

namespace RESTClient::compression {

namespace {

size_t PageSize() noexcept {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  return system.dwPageSize;
}

// `size` rounded up to whole pages; 0 when that does not fit a size_t (a
// bound near 4 GiB in a 32-bit process).
size_t WholePages(size_t size) noexcept {
  static const size_t page = PageSize();
  if (size > SIZE_MAX - (page - 1)) return 0;
  return (size + page - 1) / page * page;
}

}  // namespace

bool ReservedBlock::Reserve(size_t bound) noexcept {
  if (Held()) return false;
  const size_t pages = WholePages(bound);
  if (pages == 0) return false;
  // The reservation is address space only: PAGE_NOACCESS until committed.
  void* reserved = VirtualAlloc(nullptr, pages, MEM_RESERVE, PAGE_NOACCESS);
  if (reserved == nullptr) return false;
  bytes_ = static_cast<uint8_t*>(reserved);
  reserved_ = pages;
  committed_ = 0;
  return true;
}

bool ReservedBlock::Commit(size_t size) noexcept {
  if (!Held() || size == 0 || size > reserved_) return false;
  const size_t pages = WholePages(size);  // within the reservation, itself whole pages
  if (pages > committed_) {
    if (VirtualAlloc(bytes_ + committed_, pages - committed_, MEM_COMMIT, PAGE_READWRITE) ==
        nullptr) {
      return false;
    }
  } else if (pages < committed_) {
    // Decommitting gives the memory back and cannot fail on pages that are
    // committed; should it fail, the pages merely stay.
    if (VirtualFree(bytes_ + pages, committed_ - pages, MEM_DECOMMIT) == 0) return true;
  }
  committed_ = pages;
  return true;
}

void ReservedBlock::Release() noexcept {
  if (bytes_ != nullptr) VirtualFree(bytes_, 0, MEM_RELEASE);
  bytes_ = nullptr;
  reserved_ = 0;
  committed_ = 0;
}

}  // namespace RESTClient::compression
