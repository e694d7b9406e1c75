/*
 * Wraps the two conversion calls in one harness that measures, converts and then tries a buffer
 * that is too small. Each public function passes a lambda taking a buffer and a capacity. The
 * harness calls it with no buffer, then with an exact buffer and, when the text needs more than
 * one unit, with one unit less. Failed checks are non-fatal expectations, so the caller still
 * receives a value. EncodeAnsi depends on this order of calls to tell its flags apart.
 */
#include "Conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/CodePage.h"

namespace RESTClient::platform::testing {
namespace {

// A buffer of `capacity` units followed by guard units that no conversion
// may touch.
template <typename Unit>
class GuardedBuffer {
 public:
  explicit GuardedBuffer(int32_t capacity)
      : capacity_(capacity), units_(static_cast<size_t>(capacity) + kGuardUnits, kSentinel) {}

  Unit* data() { return units_.data(); }
  int32_t capacity() const { return capacity_; }
  std::basic_string<Unit> Text(int32_t count) const {
    return std::basic_string<Unit>(units_.data(), static_cast<size_t>(count));
  }
  bool GuardIntact() const {
    for (size_t i = static_cast<size_t>(capacity_); i < units_.size(); ++i) {
      if (units_[i] != kSentinel) return false;
    }
    return true;
  }

 private:
  static constexpr size_t kGuardUnits = 8;
  static constexpr Unit kSentinel = static_cast<Unit>(0x5A);

  int32_t capacity_;
  std::vector<Unit> units_;
};

// Converts with `convert(buffer, capacity)` after measuring with capacity 0.
template <typename Unit, typename Convert>
std::optional<std::basic_string<Unit>> MeasureThenConvert(Convert convert) {
  const int32_t needed = convert(nullptr, 0);
  // Zero counts as failure too, so a conversion that yields no units gives no value rather than an
  // empty string.
  if (needed <= 0) return std::nullopt;

  GuardedBuffer<Unit> exact(needed);
  const int32_t written = convert(exact.data(), exact.capacity());
  EXPECT_EQ(written, needed) << "measured and converted sizes differ";
  EXPECT_TRUE(exact.GuardIntact()) << "wrote past a buffer of the measured size";

  // At a size of 1 the smaller capacity would be 0, which asks for a measurement instead of
  // testing a short buffer.
  if (needed > 1) {
    GuardedBuffer<Unit> small(needed - 1);
    EXPECT_EQ(convert(small.data(), small.capacity()), 0) << "a too-small buffer must fail";
    EXPECT_TRUE(small.GuardIntact()) << "wrote past a too-small buffer";
  }
  return exact.Text(written);
}

}  // namespace

std::optional<std::u16string> Decode(uint32_t codePage, std::string_view bytes) {
  return MeasureThenConvert<char16_t>([&](char16_t* units, int32_t capacity) {
    return MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int32_t>(bytes.size()), units,
                               capacity);
  });
}

std::optional<std::string> EncodeUtf8Text(std::u16string_view units) {
  return MeasureThenConvert<char>([&](char* bytes, int32_t capacity) {
    return WideCharToMultiByte(kCodePageUtf8, 0, units.data(), static_cast<int32_t>(units.size()),
                               bytes, capacity, nullptr, nullptr);
  });
}

std::optional<AnsiEncoding> EncodeAnsi(std::u16string_view units, const char* defaultChar) {
  // One flag per call: measuring, converting, and the too-small attempt.
  int32_t usedDefault[3] = {-1, -1, -1};
  size_t call = 0;
  const std::optional<std::string> bytes =
      MeasureThenConvert<char>([&](char* output, int32_t capacity) {
        // The index runs 0, 1, 2 in the harness's order of calls; the clamp keeps it inside the
        // array.
        return WideCharToMultiByte(kCodePageAnsi, 0, units.data(),
                                   static_cast<int32_t>(units.size()), output, capacity,
                                   defaultChar, &usedDefault[std::min<size_t>(call++, 2)]);
      });
  if (!bytes) return std::nullopt;
  EXPECT_EQ(usedDefault[0], usedDefault[1]) << "measuring and converting disagree";
  // The slot also stays at -1 when a one-byte result skips the third attempt.
  EXPECT_EQ(usedDefault[2], -1) << "a failed conversion must leave the flag alone";
  return AnsiEncoding{*bytes, usedDefault[1]};
}

std::string HexBytes(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    char hex[4];
    // Without the cast a signed char would be sign-extended, and 0xC3 would no longer print as two
    // digits.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(byte));
    if (!text.empty()) text += ' ';
    text += hex;
  }
  return text;
}

}  // namespace RESTClient::platform::testing
