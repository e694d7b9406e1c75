#include "ExpiresIn.h"

#include <limits>
#include <string_view>

namespace RESTClient::oauth {

namespace {

constexpr int32_t kMaxSeconds = std::numeric_limits<int32_t>::max();
// An exponent beyond this makes any number of up to 1 MiB of digits either
// 0 or above kMaxSeconds.
constexpr int64_t kExponentBound = int64_t{1} << 40;

size_t DigitsAt(std::string_view text, size_t start) noexcept {
  size_t end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - start;
}

// A number as the JSON grammar writes it (TopLevelJson checked it), read
// exactly: its whole part, clamped to [0, kMaxSeconds].
int32_t SecondsOfNumber(std::string_view number) noexcept {
  if (number.empty() || number.front() == '-') return 0;
  const size_t wholeCount = DigitsAt(number, 0);
  std::string_view whole = number.substr(0, wholeCount);
  std::string_view fraction;
  size_t next = wholeCount;
  if (next < number.size() && number[next] == '.') {
    fraction = number.substr(next + 1, DigitsAt(number, next + 1));
    next += 1 + fraction.size();
  }
  int64_t exponent = 0;
  if (next < number.size()) {  // 'e' or 'E', an optional sign, digits
    ++next;
    const bool negative = number[next] == '-';
    if (number[next] == '-' || number[next] == '+') ++next;
    for (; next < number.size(); ++next) {
      if (exponent < kExponentBound) exponent = exponent * 10 + (number[next] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // The value is D x 10^(exponent - fraction digits), D the whole and
  // fraction digits together without leading zeros.
  exponent -= static_cast<int64_t>(fraction.size());
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  if (whole.empty()) {
    while (!fraction.empty() && fraction.front() == '0') fraction.remove_prefix(1);
  }
  const size_t significant = whole.size() + fraction.size();
  if (significant == 0) return 0;
  const int64_t wholeDigits = static_cast<int64_t>(significant) + exponent;
  if (wholeDigits <= 0) return 0;
  if (wholeDigits > 10) return kMaxSeconds;
  int64_t value = 0;
  for (size_t i = 0; i < static_cast<size_t>(wholeDigits); ++i) {
    char digit = '0';
    if (i < whole.size()) {
      digit = whole[i];
    } else if (i < significant) {
      digit = fraction[i - whole.size()];
    }
    value = value * 10 + (digit - '0');
  }
  return value > kMaxSeconds ? kMaxSeconds : static_cast<int32_t>(value);
}

// "3600", "3600.5", "-1"; anything else gives 0.
int32_t SecondsOfText(std::string_view text) noexcept {
  if (!text.empty() && text.front() == '-') return 0;
  const size_t whole = DigitsAt(text, 0);
  if (whole == 0) return 0;
  if (whole < text.size()) {
    const size_t fraction = text[whole] == '.' ? DigitsAt(text, whole + 1) : 0;
    if (fraction == 0 || whole + 1 + fraction != text.size()) return 0;
  }
  return SecondsOfNumber(text);
}

}  // namespace

int32_t ReadExpiresIn(const JsonValue* member) noexcept {
  if (member == nullptr) return 0;
  if (member->kind == JsonKind::kNumber) return SecondsOfNumber(member->text);
  if (member->kind == JsonKind::kString) return SecondsOfText(member->text);
  return 0;
}

}  // namespace RESTClient::oauth
