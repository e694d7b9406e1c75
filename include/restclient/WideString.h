// The string type that host and module share across the interface: UTF-16
// code units with an explicit length, stored in blocks of the host's shared
// runtime library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "restclient/SharedRuntime.h"

namespace RESTClient {

// A standard allocator over ShrAllocate/ShrRelease. Throws std::bad_alloc
// when the runtime has no block to give.
template <class T>
class HostAllocator {
 public:
  using value_type = T;

  HostAllocator() noexcept = default;
  template <class U>
  HostAllocator(const HostAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<uint32_t>::max() / sizeof(T)) throw std::bad_alloc();
    void* block = ShrAllocate(static_cast<uint32_t>(count * sizeof(T)));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }

  void deallocate(T* block, std::size_t) noexcept { ShrRelease(block); }

  template <class U>
  bool operator==(const HostAllocator<U>&) const noexcept {
    return true;
  }
};

using WideString = std::basic_string<char16_t, std::char_traits<char16_t>, HostAllocator<char16_t>>;

}  // namespace RESTClient
