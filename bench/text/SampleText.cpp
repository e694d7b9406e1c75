/*
 * Builds the benchmarks' sample texts from a pseudo-random generator with a fixed seed, so a given
 * size and mix yields the same bytes in every run. NextCharacter picks the characters for the
 * UTF-8 and mixed UTF-16LE texts; the Latin-1 text draws its own. Every character lies below the
 * surrogates, so one UTF-16 unit holds it.
 */
#include "SampleText.h"

#include <string_view>

namespace RESTClient::bench {
namespace {

// xorshift64*: fast, and the same sequence everywhere.
class Random {
 public:
  uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }

 private:
  // The state must not be zero, since xorshift would then yield zeros forever.
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Weighted towards what prose and JSON look like: many lower-case letters
// and blanks.
constexpr std::string_view kAsciiAlphabet =
    "eeeeettttaaaooooiinnsshhrrddlluucmfwypvbgkjqxz          "
    "ETAOINSHRDLU0123456789.,;:\"'(){}[]-_/\n";

enum class Mix { kMixed, kAsciiOnly };

char32_t NextCharacter(Random& random, Mix mix) {
  const uint32_t draw = random.Next();
  // One draw serves twice: 1295 gives percent 95 and pick 12, hence the Latin letter 0xCC. For
  // ASCII only, percent is forced to 0, which always takes the first branch.
  const uint32_t percent = mix == Mix::kAsciiOnly ? 0 : draw % 100;
  const uint32_t pick = draw / 100;
  if (percent < 94) return static_cast<unsigned char>(kAsciiAlphabet[pick % kAsciiAlphabet.size()]);
  if (percent < 99) {
    char32_t latin = 0xC0 + pick % 0x40;
    if (latin == 0xD7 || latin == 0xF7) latin += 1;  // no multiplication or division sign
    return latin;
  }
  // Covers 0x4E00 to 0x9FFF, three bytes each in UTF-8.
  return 0x4E00 + pick % (0xA000 - 0x4E00);
}

size_t Utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;  // no supplementary characters here
}

void AppendUtf8(char32_t c, std::vector<uint8_t>& out) {
  if (c < 0x80) {
    out.push_back(static_cast<uint8_t>(c));
  } else if (c < 0x800) {
    // 0xE9 becomes 0xC3 0xA9.
    out.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
    out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
  } else {
    // 0x4E00 becomes 0xE4 0xB8 0x80.
    out.push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
    out.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
  }
}

std::vector<uint8_t> Utf8Text(size_t byteCount, Mix mix) {
  std::vector<uint8_t> out;
  out.reserve(byteCount);
  Random random;
  for (;;) {
    const char32_t c = NextCharacter(random, mix);
    // Stops before a character that would not fit whole, so the text never ends inside a sequence.
    if (out.size() + Utf8Length(c) > byteCount) break;
    AppendUtf8(c, out);
  }
  // At most two blanks are needed, as the longest character takes three bytes.
  out.resize(byteCount, ' ');
  return out;
}

}  // namespace

std::vector<uint8_t> MixedUtf8Text(size_t byteCount) {
  return Utf8Text(byteCount, Mix::kMixed);
}

std::vector<uint8_t> AsciiText(size_t byteCount) {
  return Utf8Text(byteCount, Mix::kAsciiOnly);
}

std::vector<uint8_t> MixedUtf16LeText(size_t byteCount) {
  std::vector<uint8_t> out;
  out.reserve(byteCount);
  Random random;
  // An odd byteCount gives one byte less: 7 yields 6.
  while (out.size() + 2 <= byteCount) {
    const char32_t c = NextCharacter(random, Mix::kMixed);
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}

std::vector<uint8_t> Latin1MixUtf16LeText(size_t byteCount, uint32_t outsidePercent) {
  std::vector<uint8_t> out;
  out.reserve(byteCount);
  Random random;
  while (out.size() + 2 <= byteCount) {
    const uint32_t draw = random.Next();
    const uint32_t pick = draw / 100;
    char32_t c;
    if (draw % 100 < outsidePercent) {
      // All four choices lie above 0xFF, so ISO-8859-1 has none of them.
      switch (pick % 4) {
        case 0:
          c = 0x4E00 + (pick / 4) % (0xA000 - 0x4E00);
          break;
        case 1:
          c = 0x0391 + (pick / 4) % 0x38;
          break;
        case 2:
          c = 0x0410 + (pick / 4) % 0x40;
          break;
        default:
          c = 0x20AC;
          break;
      }
    } else if (pick % 10 == 0) {
      // About a tenth of the remaining characters come from 0xC0 to 0xFF. The signs 0xD7 and 0xF7
      // may stay, as Latin-1 holds them too.
      c = 0xC0 + (pick / 10) % 0x40;
    } else {
      c = static_cast<unsigned char>(kAsciiAlphabet[pick % kAsciiAlphabet.size()]);
    }
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}

}  // namespace RESTClient::bench
