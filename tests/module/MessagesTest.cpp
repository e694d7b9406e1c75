/*
 * Checks the lookup of message texts by id. Ids without a text give an empty text, not null, so a
 * caller can read the result unchecked. The pointer for an id stays the same between calls, and a
 * lookup works even while allocations fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "restclient/RestClientModule.h"

namespace RESTClient {
namespace {

TEST(Messages, TextsByIdAndEmptyForOthers) {
  struct Case {
    int32_t id;
    std::u16string text;
  };
  const Case cases[] = {
      {0, u"The value of the secureProtocol property of the TokenRequest object is out of range."},
      {1, u"The value of the secureProtocol property of the RestClient object is out of range."},
      {2, u""},
      {-1, u""},
      {INT32_MAX, u""},
  };
  for (const auto& c : cases) {
    const char16_t* text = LoadIDString(c.id);
    ASSERT_NE(text, nullptr) << "id " << c.id;
    EXPECT_EQ(std::u16string(text), c.text) << "id " << c.id;
  }
}

TEST(Messages, SameTextPointerEveryTime) {
  for (int32_t id : {0, 1, 2, -1}) {
    EXPECT_EQ(LoadIDString(id), LoadIDString(id)) << "id " << id;
  }
  EXPECT_NE(LoadIDString(0), LoadIDString(1));
}

TEST(Messages, ServedWithoutMemoryAndTableFilledOnce) {
  ShrFailAllAllocations(1);
  const std::u16string whileStarved(LoadIDString(1));
  ShrFailAllAllocations(0);
  EXPECT_EQ(whileStarved,
            u"The value of the secureProtocol property of the RestClient object is out of range.");
  // This lookup comes before the count is read, so a fill of the table on first use could not
  // disturb the comparison.
  const char16_t* first = LoadIDString(0);
  const uint64_t allocations = ShrAllocationCount();
  EXPECT_EQ(LoadIDString(0), first);
  // Two ids without a text share one empty text, so even their pointers are equal.
  EXPECT_EQ(LoadIDString(7), LoadIDString(8));
  EXPECT_EQ(ShrAllocationCount(), allocations) << "lookups after the fill allocate nothing";
}

}  // namespace
}  // namespace RESTClient
