// How many columns of a terminal a character takes: 2 for the East Asian
// wide and fullwidth characters (CJK, kana, hangul, fullwidth forms, most
// emoji), 0 for combining marks, variation selectors and joiners, 1 for the
// rest. An approximation of Unicode's East Asian Width property, good for
// lining up table columns.
#pragma once

#include <cstdint>

namespace RESTClient {

int DisplayWidth(uint32_t codePoint);

}  // namespace RESTClient
