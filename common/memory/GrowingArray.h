// A growing array of plain values (trivially copyable) for containers that
// reach many megabytes, a table's cells and texts. Its large blocks get the
// huge-page hint of MemoryAdvice.h before anything is copied into them, so
// that their fresh pages are faulted in 2 MiB at a time instead of 4 KiB
// (on this kind of machine a first touch costs more than the copy); small
// blocks grow with realloc. Items are moved with memcpy.
//
// Like a std::vector where it can fail: growing throws std::bad_alloc and
// leaves the array as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "memory/MemoryAdvice.h"

namespace RESTClient::memory {

template <typename T>
class GrowingArray {
  static_assert(std::is_trivially_copyable_v<T>, "moved by realloc");

 public:
  using value_type = T;

  GrowingArray() noexcept = default;
  ~GrowingArray() { std::free(items_); }
  GrowingArray(GrowingArray&& other) noexcept
      : items_(std::exchange(other.items_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  GrowingArray& operator=(GrowingArray&& other) noexcept {
    GrowingArray(std::move(other)).swap(*this);
    return *this;
  }
  GrowingArray(const GrowingArray&) = delete;
  GrowingArray& operator=(const GrowingArray&) = delete;

  void swap(GrowingArray& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T* data() noexcept { return items_; }
  const T* data() const noexcept { return items_; }
  T& operator[](size_t index) noexcept { return items_[index]; }
  const T& operator[](size_t index) const noexcept { return items_[index]; }
  T& back() noexcept { return items_[size_ - 1]; }
  T* begin() noexcept { return items_; }
  T* end() noexcept { return items_ + size_; }
  const T* begin() const noexcept { return items_; }
  const T* end() const noexcept { return items_ + size_; }

  // Room for `count` items in all.
  void reserve(size_t count) {
    if (count > capacity_) Reallocate(count);
  }
  void push_back(const T& item) {
    if (size_ == capacity_) Grow(1);
    items_[size_++] = item;
  }
  // `count` items from `items`, which may lie in this array.
  void append(const T* items, size_t count) { AppendWith(items, count, nullptr); }
  // The same followed by `last`, with room made once for both.
  void append_terminated(const T* items, size_t count, const T& last) {
    AppendWith(items, count, &last);
  }
  void pop_back() noexcept { --size_; }
  // Shrinks to `count` items (never more than there are).
  void truncate(size_t count) noexcept { size_ = count; }
  void clear() noexcept { size_ = 0; }

 private:
  void AppendWith(const T* items, size_t count, const T* last) {
    const size_t extra = last == nullptr ? 0 : 1;
    if (count > SIZE_MAX / sizeof(T) - extra) throw std::bad_alloc();
    T copy{};
    if (last != nullptr) copy = *last;
    if (count + extra > capacity_ - size_) {
      // Where the items lie in this array, if they do: growing moves them.
      const std::less<const T*> before;
      const bool inside =
          items_ != nullptr && !before(items, items_) && before(items, items_ + size_);
      const size_t offset = inside ? static_cast<size_t>(items - items_) : 0;
      Grow(count + extra);
      if (inside) items = items_ + offset;
    }
    if (count > 0) std::memcpy(items_ + size_, items, count * sizeof(T));
    size_ += count;
    if (last != nullptr) items_[size_++] = copy;
  }

  void Grow(size_t more) {
    if (more > SIZE_MAX / sizeof(T) - size_) throw std::bad_alloc();
    const size_t needed = size_ + more;
    size_t capacity = capacity_ < 16 ? 16 : capacity_;
    while (capacity < needed) {
      capacity = capacity > SIZE_MAX / sizeof(T) / 2 ? needed : capacity * 2;
    }
    Reallocate(capacity);
  }

  void Reallocate(size_t capacity) {
    if (capacity > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    const size_t bytes = capacity * sizeof(T);
    if (bytes < kLargeBlock) {
      void* moved = std::realloc(items_, bytes);
      if (moved == nullptr) throw std::bad_alloc();
      items_ = static_cast<T*>(moved);
    } else {
      // A fresh block, advised before the items are copied into it, so
      // that all of it comes in huge pages (a block grown in place keeps
      // the small pages it has and gets few huge ones).
      void* fresh = std::malloc(bytes);
      if (fresh == nullptr) throw std::bad_alloc();
      AdviseLargeBlock(fresh, bytes);
      if (size_ > 0) std::memcpy(fresh, items_, size_ * sizeof(T));
      std::free(items_);
      items_ = static_cast<T*>(fresh);
    }
    capacity_ = capacity;
  }

  T* items_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace RESTClient::memory
