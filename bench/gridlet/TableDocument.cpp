/*
 * Writes the JSON text row by row, taking its variety from one seeded generator that is passed
 * along by reference. All draws advance the same state, so adding or removing one changes the rest
 * of the document. The finished text is built once and then shared by reference.
 */
#include "TableDocument.h"

#include <cstdint>
#include <cstdio>

namespace RESTClient::bench {

namespace {

// A small linear congruential generator: deterministic on every platform.
class Random {
 public:
  uint32_t Next() {
    // The 64-bit product wraps, which is the generator's modulus. The low bits of such a generator
    // repeat quickly, so Next returns the top 31 bits.
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // `bound` must not be 0; Below(4) gives 0 to 3.
  uint32_t Below(uint32_t bound) { return Next() % bound; }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15u;
};

const char* const kFirstNames[] = {"Ann",  "Bob",        "Chlo\xC3\xAB", "D\xC3\xA1niel",
                                   "Eve",  "Fritz",      "Gr\xC3\xA9ta", "Hiro",
                                   "Ivan", "Jos\xC3\xA9"};
// One literal is split before its final "a": a hex escape takes every hex digit that follows, and
// "a" is one.
const char* const kLastNames[] = {"Smith",
                                  "M\xC3\xBCller",
                                  "O'Brien",
                                  "\xE6\x9D\x8E",
                                  "Garc\xC3\xAD"
                                  "a",
                                  "Nguyen",
                                  "Kowalski",
                                  "Rossi"};
const char* const kTags[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"};
const char* const kWords[] = {"lorem",      "ipsum", "dolor", "sit", "amet",    "consectetur",
                              "adipiscing", "elit",  "sed",   "do",  "eiusmod", "tempor"};

template <size_t size>
const char* Pick(Random& random, const char* const (&items)[size]) {
  return items[random.Below(size)];
}

void AppendRow(std::string& out, size_t id, Random& random) {
  char buffer[96];
  // snprintf cuts off what does not fit, which would leave broken JSON; a longer name or field
  // needs a look at the buffer's 96 bytes.
  std::snprintf(buffer, sizeof buffer, "{\"id\":%zu,\"name\":\"%s %s\",", id,
                Pick(random, kFirstNames), Pick(random, kLastNames));
  out += buffer;
  std::snprintf(buffer, sizeof buffer, "\"email\":\"user%zu@example.com\",\"score\":%u.%02u,", id,
                random.Below(100000), random.Below(100));
  out += buffer;
  out += random.Below(2) ? "\"active\":true," : "\"active\":false,";
  out += "\"tags\":[";
  const uint32_t tagCount = random.Below(4);
  for (uint32_t tag = 0; tag < tagCount; ++tag) {
    if (tag > 0) out += ',';
    out += '"';
    out += Pick(random, kTags);
    out += '"';
  }
  out += "],\"note\":";
  if (random.Below(5) == 0) {
    out += "null";
  } else {
    out += '"';
    const uint32_t words = 5 + random.Below(9);
    for (uint32_t word = 0; word < words; ++word) {
      // The text gets a backslash and an n, an escape for the parser to decode; a raw line break
      // would be invalid in a JSON string.
      if (word > 0) out += random.Below(10) == 0 ? "\\n" : " ";
      out += Pick(random, kWords);
    }
    if (random.Below(8) == 0) out += " \\\"quoted\\\"";
    out += '"';
  }
  // Days stop at 28, so the date exists in every month.
  std::snprintf(buffer, sizeof buffer, ",\"created\":\"2024-%02u-%02uT%02u:%02u:%02uZ\"}",
                1 + random.Below(12), 1 + random.Below(28), random.Below(24), random.Below(60),
                random.Below(60));
  out += buffer;
}

}  // namespace

std::string MakeTableDocument(size_t rows) {
  Random random;
  std::string out;
  // More than a row takes on average, so that the string need not grow and copy itself: 500,000
  // rows reserve 115,000,000 bytes.
  out.reserve(rows * 230);
  out += '[';
  for (size_t row = 0; row < rows; ++row) {
    if (row > 0) out += ',';
    AppendRow(out, row + 1, random);
  }
  out += ']';
  return out;
}

const std::string& TheDocument() {
  static const std::string document = MakeTableDocument(kDocumentRows);
  return document;
}

}  // namespace RESTClient::bench
