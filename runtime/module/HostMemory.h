// The module's heap is the shared runtime library's: objects are placed in
// blocks from ShrAllocate, containers and the module's own strings use
// HostAllocator. Nothing in the module uses the global operator new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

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

// The module's own texts (charset names, codings, tokens, cache keys): they
// never cross the interface, which takes and gives WideString
// (restclient/WideString.h).
using HostString = std::basic_string<char16_t, std::char_traits<char16_t>, HostAllocator<char16_t>>;

template <class T>
using HostVector = std::vector<T, HostAllocator<T>>;

template <class Key, class Value, class Less = std::less<Key>>
using HostMap = std::map<Key, Value, Less, HostAllocator<std::pair<const Key, Value>>>;

// Constructs a T in a block of the shared runtime; null when there is no
// block or the constructor throws.
template <class T, class... Args>
T* HostNew(Args&&... args) noexcept {
  void* block = ShrAllocate(static_cast<uint32_t>(sizeof(T)));
  if (block == nullptr) return nullptr;
  try {
    return new (block) T(std::forward<Args>(args)...);
  } catch (...) {
    ShrRelease(block);
    return nullptr;
  }
}

template <class T>
void HostDelete(T* object) noexcept {
  if (object == nullptr) return;
  object->~T();
  ShrRelease(object);
}

struct HostBlockRelease {
  void operator()(void* block) const noexcept { ShrRelease(block); }
};

// A block from ShrAllocate (a text, encoded bytes) with one owner, which
// returns it.
template <class T>
using HostBlock = std::unique_ptr<T, HostBlockRelease>;

// Number of code units before the NUL; 0 for null.
inline size_t TextLength(const char16_t* text) noexcept {
  size_t length = 0;
  if (text != nullptr) {
    while (text[length] != 0) ++length;
  }
  return length;
}

// A NUL-terminated copy of `length` units in a new block; null without memory.
inline char16_t* CopyToHostText(const char16_t* text, size_t length) noexcept {
  if (length >= UINT32_MAX / sizeof(char16_t)) return nullptr;
  auto* copy =
      static_cast<char16_t*>(ShrAllocate(static_cast<uint32_t>((length + 1) * sizeof(char16_t))));
  if (copy == nullptr) return nullptr;
  for (size_t i = 0; i < length; ++i) copy[i] = text[i];
  copy[length] = 0;
  return copy;
}

}  // namespace RESTClient
