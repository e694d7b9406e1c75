// Where a conversion writes its code units: a caller's buffer of fixed
// capacity, or nowhere at all when the caller only asks for the size needed.
// Nothing is ever written past the capacity; a conversion that does not fit,
// or whose size would not fit an int32_t, fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace RESTClient::platform {

template <typename Unit>
class TextOutput {
 public:
  // A capacity of 0 measures.
  TextOutput(Unit* data, int32_t capacity) noexcept
      : data_(data), capacity_(static_cast<size_t>(capacity)) {}

  bool Measuring() const noexcept { return capacity_ == 0; }
  bool Failed() const noexcept { return failed_; }

  bool Put(Unit unit) noexcept {
    if (!Claim(1)) return false;
    if (!Measuring()) data_[count_] = unit;
    ++count_;
    return true;
  }

  // Appends `count` units, each converted to Unit (ASCII widening or
  // narrowing on the fast paths, plain copies elsewhere).
  template <typename Source>
  bool PutAll(const Source* units, size_t count) noexcept {
    if (!Claim(count)) return false;
    if (!Measuring()) {
      Unit* destination = data_ + count_;
      for (size_t i = 0; i < count; ++i) destination[i] = static_cast<Unit>(units[i]);
    }
    count_ += count;
    return true;
  }

  // The number of units written (or needed when measuring); 0 after a failure.
  int32_t Result() const noexcept { return failed_ ? 0 : static_cast<int32_t>(count_); }

 private:
  // Whether `count` more units fit; marks the output failed when they do not.
  bool Claim(size_t count) noexcept {
    if (failed_) return false;
    const size_t limit =
        Measuring() ? static_cast<size_t>(std::numeric_limits<int32_t>::max()) : capacity_;
    if (count > limit - count_) {
      failed_ = true;
      return false;
    }
    return true;
  }

  Unit* data_;
  size_t capacity_;
  size_t count_ = 0;
  bool failed_ = false;
};

}  // namespace RESTClient::platform
