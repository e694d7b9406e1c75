// Deterministic sample text for the text benchmarks: the same characters in
// every run and on every machine, as UTF-8 or UTF-16LE bytes.
//
// The mixed text draws each character at random (fixed seed): 94 % ASCII
// (letters, digits, blanks, punctuation, line breaks), 5 % accented Latin
// (U+00C0 to U+00FF, two UTF-8 bytes) and 1 % CJK ideographs (U+4E00 to
// U+9FFF, three UTF-8 bytes). Every buffer ends on a character boundary; the
// last few bytes are blanks so that it has exactly the size asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RESTClient::bench {

std::vector<uint8_t> MixedUtf8Text(size_t byteCount);
std::vector<uint8_t> MixedUtf16LeText(size_t byteCount);  // an odd count loses its last byte

// Text for a conversion into ISO-8859-1: `outsidePercent` % of the
// characters are ones Latin-1 lacks (CJK ideographs, Greek, Cyrillic, the
// euro sign, drawn at random), the others ASCII (90 %) and accented Latin
// (10 %). Two bytes per character, so texts of one size hold as many
// characters whatever their mix.
std::vector<uint8_t> Latin1MixUtf16LeText(size_t byteCount, uint32_t outsidePercent);

// Printable ASCII only (the same generator with the other classes left out).
std::vector<uint8_t> AsciiText(size_t byteCount);

}  // namespace RESTClient::bench
