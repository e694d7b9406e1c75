// A set of Unicode scalar values, one bit each, with a plane's bits taken
// only when a value of that plane is first added: a set that stays empty
// costs nothing, and a lookup is two loads without a branch, so that a
// filter over a text that is half members runs at full speed.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CodePointCodec.h"

namespace RESTClient::platform {

class CodePointSet {
 public:
  CodePointSet() noexcept {
    for (const uint64_t*& plane : planes_) plane = kNoMembers;
  }

  bool Empty() const noexcept { return empty_; }

  // Any value may be asked about; only scalar values are ever members.
  bool Contains(CodePoint point) const noexcept {
    const uint64_t* plane = planes_[(point >> 16) & (kPlaneSlots - 1)];
    return ((plane[(point & 0xFFFF) >> 6] >> (point & 63)) & 1) != 0 && point <= kLastScalarValue;
  }

  // False when there is no memory for the value's plane (nothing changes).
  bool Add(CodePoint point) noexcept {
    if (point > kLastScalarValue) return false;
    const size_t index = point >> 16;
    if (owned_[index] == nullptr) {
      owned_[index].reset(new (std::nothrow) uint64_t[kWordsPerPlane]());
      if (owned_[index] == nullptr) return false;
      planes_[index] = owned_[index].get();
    }
    owned_[index][(point & 0xFFFF) >> 6] |= uint64_t{1} << (point & 63);
    empty_ = false;
    return true;
  }

 private:
  static constexpr size_t kPlanes = 17;
  static constexpr size_t kPlaneSlots = 32;  // a power of two above kPlanes
  static constexpr size_t kWordsPerPlane = 0x10000 / 64;
  static constexpr uint64_t kNoMembers[kWordsPerPlane] = {};

  const uint64_t* planes_[kPlaneSlots];
  std::unique_ptr<uint64_t[]> owned_[kPlanes];
  bool empty_ = true;
};

}  // namespace RESTClient::platform
