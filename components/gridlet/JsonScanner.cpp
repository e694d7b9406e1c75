#include "JsonScanner.h"

#include <cstring>

#include "text/Utf8Encode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace RESTClient::gridlet {

namespace {

constexpr uint64_t kEveryByte(uint8_t byte) {
  return 0x0101010101010101u * byte;
}

// Whether none of the eight bytes ends the plain run of a string: a
// quote, a backslash, a control character or a non-ASCII byte.
bool IsPlainAscii(uint64_t word) {
  const auto hasZero = [](uint64_t value) {
    return ((value - kEveryByte(0x01)) & ~value & kEveryByte(0x80)) != 0;
  };
  const bool belowSpace = ((word - kEveryByte(0x20)) & ~word & kEveryByte(0x80)) != 0;
  return (word & kEveryByte(0x80)) == 0 && !belowSpace && !hasZero(word ^ kEveryByte('"')) &&
         !hasZero(word ^ kEveryByte('\\'));
}

// Skips plain bytes of a string sixteen at a time, up to the first byte
// that ends the plain run, or to fewer than sixteen before the end.
const uint8_t* SkipPlainBlocks(const uint8_t* at, const uint8_t* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i lastControl = _mm_set1_epi8(0x1F);
  while (end - at >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // A control character is one whose unsigned maximum with 0x1F is 0x1F;
    // a byte that is not ASCII has its top bit set, which the mask takes
    // from the block itself.
    const __m128i ending = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
        _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(block, lastControl), lastControl), block));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(ending));
    if (mask != 0) return at + __builtin_ctz(mask);
    at += 16;
  }
#else
  (void)end;
#endif
  return at;
}

bool IsDigit(uint8_t byte) {
  return byte >= '0' && byte <= '9';
}

int HexValue(uint8_t byte) {
  if (IsDigit(byte)) return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

void JsonScanner::SkipByteOrderMark() {
  if (end_ - at_ >= 3 && at_[0] == 0xEF && at_[1] == 0xBB && at_[2] == 0xBF) at_ += 3;
}

size_t JsonScanner::Utf8SequenceLength() const {
  const uint8_t lead = at_[0];
  const ptrdiff_t left = end_ - at_;
  // The second byte's range depends on the lead (RFC 3629, section 4).
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  size_t length;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (left < static_cast<ptrdiff_t>(length) || at_[1] < low || at_[1] > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(at_[i])) return 0;
  }
  return length;
}

bool JsonScanner::ScanString(std::string_view& value) {
  ++at_;  // the opening quote
  const uint8_t* const start = at_;
  bool escaped = false;  // the text is being built in unescaped_
  const uint8_t* run = start;
  while (true) {
    at_ = SkipPlainBlocks(at_, end_);
    while (end_ - at_ >= 8) {
      uint64_t word;
      std::memcpy(&word, at_, sizeof word);
      if (!IsPlainAscii(word)) break;
      at_ += 8;
    }
    if (at_ == end_) return false;
    const uint8_t byte = *at_;
    if (byte == '"') {
      if (escaped) {
        unescaped_.append(reinterpret_cast<const char*>(run), static_cast<size_t>(at_ - run));
        value = unescaped_;
      } else {
        value = std::string_view(reinterpret_cast<const char*>(start),
                                 static_cast<size_t>(at_ - start));
      }
      ++at_;
      return true;
    }
    if (byte == '\\') {
      if (!escaped) {
        unescaped_.clear();
        escaped = true;
      }
      unescaped_.append(reinterpret_cast<const char*>(run), static_cast<size_t>(at_ - run));
      if (!ScanEscape()) return false;
      run = at_;
    } else if (byte < 0x20) {
      return false;  // control characters must be escaped
    } else if (byte < 0x80) {
      ++at_;
    } else {
      const size_t length = Utf8SequenceLength();
      if (length == 0) return false;
      at_ += length;
    }
  }
}

bool JsonScanner::ScanHexUnit(uint32_t& unit) {
  if (end_ - at_ < 4) return false;
  unit = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexValue(*at_++);
    if (digit < 0) return false;
    unit = unit * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

// At the backslash; appends the character to unescaped_.
bool JsonScanner::ScanEscape() {
  ++at_;
  if (at_ == end_) return false;
  const uint8_t escape = *at_++;
  char simple;
  switch (escape) {
    case '"':
    case '\\':
    case '/':
      simple = static_cast<char>(escape);
      break;
    case 'b':
      simple = '\b';
      break;
    case 'f':
      simple = '\f';
      break;
    case 'n':
      simple = '\n';
      break;
    case 'r':
      simple = '\r';
      break;
    case 't':
      simple = '\t';
      break;
    case 'u': {
      uint32_t unit;
      if (!ScanHexUnit(unit)) return false;
      if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low half alone
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A high half: the low half must follow as an escape.
        uint32_t low;
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
        at_ += 2;
        if (!ScanHexUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
      text::AppendUtf8(unescaped_, unit);
      return true;
    }
    default:
      return false;
  }
  unescaped_.push_back(simple);
  return true;
}

bool JsonScanner::ScanDigits() {
  const uint8_t* const start = at_;
  while (at_ != end_ && IsDigit(*at_)) ++at_;
  return at_ != start;
}

bool JsonScanner::ScanNumber(std::string_view& text) {
  const uint8_t* const start = at_;
  if (at_ != end_ && *at_ == '-') ++at_;
  if (at_ == end_) return false;
  if (*at_ == '0') {
    ++at_;  // no leading zeros: a digit after it ends the number
  } else if (!ScanDigits()) {
    return false;
  }
  if (at_ != end_ && *at_ == '.') {
    ++at_;
    if (!ScanDigits()) return false;
  }
  if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
    ++at_;
    if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
    if (!ScanDigits()) return false;
  }
  text = std::string_view(reinterpret_cast<const char*>(start), static_cast<size_t>(at_ - start));
  return true;
}

bool JsonScanner::ScanLiteral(std::string_view literal) {
  if (static_cast<size_t>(end_ - at_) < literal.size() ||
      std::memcmp(at_, literal.data(), literal.size()) != 0) {
    return false;
  }
  at_ += literal.size();
  return true;
}

}  // namespace RESTClient::gridlet
