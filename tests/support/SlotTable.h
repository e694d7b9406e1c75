// A table of operations against their documented slots, checked in one
// place for every slot test:
//
//   ExpectSlots({{"SendBytes", SlotIndex(&IHttpClient::SendBytes), 13}, ...});
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>

#include "support/SlotIndex.h"

namespace RESTClient::test {

struct Slot {
  const char* name;
  std::ptrdiff_t actual;    // SlotIndex of the operation
  std::ptrdiff_t expected;  // its documented slot
};

inline void ExpectSlots(std::initializer_list<Slot> slots) {
  for (const Slot& slot : slots) EXPECT_EQ(slot.actual, slot.expected) << slot.name;
}

template <size_t N>
void ExpectSlots(const Slot (&slots)[N]) {
  for (const Slot& slot : slots) EXPECT_EQ(slot.actual, slot.expected) << slot.name;
}

}  // namespace RESTClient::test
