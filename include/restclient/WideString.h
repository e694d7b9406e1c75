// The string type that host and module share across the interface: UTF-16
// code units with an explicit length, in a layout that this header fixes, so
// that a host built with any compiler and standard library (or in C) reads
// and makes the same object.
//
// Layout (standard layout, no padding between the fields):
//
//   | offset            | field      | type        | what it holds                            |
//   |-------------------|------------|-------------|------------------------------------------|
//   | 0                 | `data`     | `char16_t*` | the code units, followed by a NUL unit   |
//   | sizeof(void*)     | `length`   | `uint32_t`  | code units before the NUL                |
//   | sizeof(void*) + 4 | `capacity` | `uint32_t`  | code units the storage holds without the |
//   |                   |            |             | NUL; 0: storage not owned                |
//
// sizeof is sizeof(void*) + 8: 12 bytes on 32-bit Windows, 16 on x86_64.
//
// - `data` is never null, and `data[length]` is always 0 (the text may hold
//   NUL units before it). The empty string is any `data` pointing at a NUL
//   unit with `length` 0, such as a static `u""` with `capacity` 0.
// - `capacity` > 0: `data` is a block of the shared runtime library
//   (ShrAllocate, SharedRuntime.h) of at least (capacity + 1) * 2 bytes,
//   owned by the string, returned with ShrRelease when the string ends or
//   grows. `capacity` 0: the storage belongs to someone else (a literal, a
//   host's buffer) and is never written or released through the string;
//   such a string is read only, and any change copies it first.
// - Who frees what: a `const WideString&` that a host passes is the host's;
//   the module reads it during the call and neither keeps, changes nor
//   releases it. A `const WideString&` that the module returns is the
//   client's (IRestClient.h says for how long it stays valid); the host
//   reads it and neither changes nor releases it. So a host in C passes
//   strings with no allocation at all: `{u"Accept", 6, 0}`.
//
// The C++ surface below keeps to that layout: its copies are deep (a copy
// always owns its storage unless empty), a move hands the storage over,
// and growth throws std::bad_alloc when the shared runtime has no block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

#include "restclient/SharedRuntime.h"

namespace RESTClient {

class WideString {
 public:
  // The longest text whose storage, NUL included, a 32-bit block size holds.
  static constexpr size_t kMostUnits = UINT32_MAX / sizeof(char16_t) - 1;

  WideString() noexcept = default;
  // A copy of the NUL-terminated `text`; null is the empty string.
  explicit WideString(const char16_t* text) : WideString(ViewOf(text)) {}
  WideString(const char16_t* text, size_t length) : WideString(std::u16string_view(text, length)) {}
  explicit WideString(std::u16string_view text) { assign(text); }

  WideString(const WideString& other) : WideString(other.view()) {}
  WideString(WideString&& other) noexcept
      : data_(other.data_), length_(other.length_), capacity_(other.capacity_) {
    other.Forget();
  }
  WideString& operator=(const WideString& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  WideString& operator=(WideString&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = other.data_;
      length_ = other.length_;
      capacity_ = other.capacity_;
      other.Forget();
    }
    return *this;
  }
  ~WideString() { Release(); }

  const char16_t* data() const noexcept { return data_; }
  const char16_t* c_str() const noexcept { return data_; }
  size_t size() const noexcept { return length_; }
  size_t length() const noexcept { return length_; }
  size_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return length_ == 0; }

  std::u16string_view view() const noexcept { return {data_, length_}; }
  operator std::u16string_view() const noexcept { return view(); }

  const char16_t& operator[](size_t at) const noexcept { return data_[at]; }
  const char16_t* begin() const noexcept { return data_; }
  const char16_t* end() const noexcept { return data_ + length_; }

  // Empty; owned storage is kept for what comes next.
  void clear() noexcept { SetLength(0); }

  // `text` may lie in this string's own storage.
  WideString& assign(std::u16string_view text) {
    if (text.size() > capacity_) {
      Replace(Allocate(text.size()), text.size(), text);
    } else if (!text.empty()) {
      std::char_traits<char16_t>::move(data_, text.data(), text.size());
    }
    SetLength(text.size());
    return *this;
  }

  // `text` may lie in this string's own storage.
  WideString& append(std::u16string_view text) {
    if (text.size() > kMostUnits - length_) throw std::bad_alloc();
    const size_t total = length_ + text.size();
    if (total > capacity_) {
      char16_t* grown = Allocate(Grown(total));
      std::char_traits<char16_t>::copy(grown, data_, length_);
      std::char_traits<char16_t>::copy(grown + length_, text.data(), text.size());
      Replace(grown, Grown(total), {});
    } else {
      std::char_traits<char16_t>::copy(data_ + length_, text.data(), text.size());
    }
    SetLength(total);
    return *this;
  }
  WideString& operator+=(std::u16string_view text) { return append(text); }
  WideString& operator+=(char16_t unit) { return append({&unit, 1}); }
  void push_back(char16_t unit) { append({&unit, 1}); }

  // Storage for at least `units` code units; the text stays.
  void reserve(size_t units) {
    if (units <= capacity_) return;
    char16_t* grown = Allocate(units);
    std::char_traits<char16_t>::copy(grown, data_, length_);
    Replace(grown, units, {});
    SetLength(length_);
  }

  // `units` code units: cut, or padded with `fill`.
  void resize(size_t units, char16_t fill = 0) {
    if (units > length_) {
      reserve(units > capacity_ ? Grown(units) : units);
      std::char_traits<char16_t>::assign(data_ + length_, units - length_, fill);
    }
    SetLength(units);
  }

  friend bool operator==(const WideString& a, const WideString& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const WideString& a, std::u16string_view b) noexcept {
    return a.view() == b;
  }

 private:
  friend struct WideStringLayout;

  static constexpr char16_t kEmpty[1] = {0};

  static std::u16string_view ViewOf(const char16_t* text) noexcept {
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
  }

  // Storage for `units` code units and the NUL.
  static char16_t* Allocate(size_t units) {
    if (units > kMostUnits) throw std::bad_alloc();
    void* block = ShrAllocate(static_cast<uint32_t>((units + 1) * sizeof(char16_t)));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<char16_t*>(block);
  }

  // The capacity to grow to for `units`: doubled, so that appending one unit
  // at a time copies each unit a bounded number of times.
  size_t Grown(size_t units) const noexcept {
    const size_t doubled = capacity_ <= kMostUnits / 2 ? size_t{capacity_} * 2 : kMostUnits;
    return units > doubled ? units : doubled;
  }

  // Takes `storage` of `units` code units in place of the present one,
  // after copying `text` (which may lie in the present storage) into it.
  void Replace(char16_t* storage, size_t units, std::u16string_view text) noexcept {
    std::char_traits<char16_t>::copy(storage, text.data(), text.size());
    Release();
    data_ = storage;
    capacity_ = static_cast<uint32_t>(units);
  }

  // Storage not owned is never written: its only length is 0, as kEmpty.
  void SetLength(size_t units) noexcept {
    length_ = static_cast<uint32_t>(units);
    if (capacity_ != 0) {
      data_[units] = 0;
    } else {
      data_ = const_cast<char16_t*>(kEmpty);
    }
  }

  void Release() noexcept {
    if (capacity_ != 0) ShrRelease(data_);
  }

  void Forget() noexcept {
    data_ = const_cast<char16_t*>(kEmpty);
    length_ = 0;
    capacity_ = 0;
  }

  char16_t* data_ = const_cast<char16_t*>(kEmpty);
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

// The layout of the header comment, as compiled. A host's own declaration
// of the struct (in C, say) can be checked against these offsets.
struct WideStringLayout {
  static constexpr size_t kDataOffset = offsetof(WideString, data_);
  static constexpr size_t kLengthOffset = offsetof(WideString, length_);
  static constexpr size_t kCapacityOffset = offsetof(WideString, capacity_);
};

static_assert(std::is_standard_layout_v<WideString>);
static_assert(sizeof(WideString) == sizeof(void*) + 8);
static_assert(alignof(WideString) == alignof(char16_t*));
static_assert(WideStringLayout::kDataOffset == 0);
static_assert(WideStringLayout::kLengthOffset == sizeof(void*));
static_assert(WideStringLayout::kCapacityOffset == sizeof(void*) + 4);

}  // namespace RESTClient
