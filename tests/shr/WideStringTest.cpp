// The SDK's string: its text and terminator after every operation, storage
// owned only where there is text, deep copies, moves that hand the storage
// over, and growth that fails with std::bad_alloc and leaves the text as it
// was. Blocks come from the shared runtime library and all go back.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "restclient/SharedRuntime.h"
#include "restclient/WideString.h"

namespace RESTClient {
namespace {

// std::vector moves its elements when it grows only if the move cannot throw; otherwise it would
// copy each string, with a new block for each.
static_assert(std::is_nothrow_move_constructible_v<WideString>);
static_assert(std::is_nothrow_move_assignable_v<WideString>);
static_assert(std::is_nothrow_default_constructible_v<WideString>);
// Texts become strings only when asked: no string is made behind a call.
static_assert(!std::is_convertible_v<const char16_t*, WideString>);
static_assert(!std::is_convertible_v<std::u16string_view, WideString>);

// The invariants of the layout: data never null, a NUL behind the text,
// owned storage exactly when the capacity is not 0.
void ExpectWellFormed(const WideString& text, std::u16string_view expected) {
  // A fatal failure returns from this helper only: the null pointer is not read below, but the
  // calling test goes on.
  ASSERT_NE(text.data(), nullptr);
  EXPECT_EQ(text.view(), expected);
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_EQ(text.empty(), expected.empty());
  EXPECT_EQ(text.data()[text.size()], u'\0') << "no NUL behind the text";
  EXPECT_EQ(text.c_str(), text.data());
  EXPECT_GE(text.capacity(), text.size());
}

class WideStringTest : public ::testing::Test {
 protected:
  void SetUp() override { blocksBefore = ShrLiveBlocks(); }
  // Runs after the test body has destroyed its strings, so a block still counted here is one that
  // no string gave back. The switches are reset first, as a test may have stopped while they were
  // on.
  void TearDown() override {
    ShrFailAllAllocations(0);
    ShrFailNthAllocation(0);
    EXPECT_EQ(ShrLiveBlocks(), blocksBefore) << "a block of a string was not returned";
  }
  uint64_t blocksBefore = 0;
};

TEST_F(WideStringTest, ConstructionCopiesTheText) {
  // Four units with the terminator. Read as NUL-terminated text it would end after "a", so the
  // rows that use it pass the length 3.
  constexpr char16_t withNul[] = u"a\0b";
  const char16_t* const noText = nullptr;
  struct Case {
    const char* what;
    std::function<WideString()> make;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {"default", [] { return WideString(); }, u""},
      {"NUL-terminated", [] { return WideString(u"Accept"); }, u"Accept"},
      {"null pointer", [&] { return WideString(noText); }, u""},
      {"empty literal", [] { return WideString(u""); }, u""},
      {"pointer and length", [] { return WideString(u"Accept-Encoding", 6); }, u"Accept"},
      {"NUL inside", [&] { return WideString(withNul, 3); }, std::u16string_view(withNul, 3)},
      {"view", [] { return WideString(std::u16string_view(u"text/plain")); }, u"text/plain"},
      {"non-ASCII", [] { return WideString(u"Grüße \U0001F44B"); }, u"Grüße \U0001F44B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted for each row, so that a block lost by one row is reported under that row's name and
    // not carried into the next.
    const uint64_t before = ShrLiveBlocks();
    {
      const WideString text = c.make();
      ExpectWellFormed(text, c.expected);
      // The empty string owns nothing; any other owns one block.
      EXPECT_EQ(text.capacity() == 0, c.expected.empty());
      EXPECT_EQ(ShrLiveBlocks(), before + (c.expected.empty() ? 0 : 1));
      // Addresses are compared only for text that was copied; an empty string has no block of its
      // own whose address could tell anything.
      if (!c.expected.empty()) {
        EXPECT_NE(text.data(), c.expected.data()) << "not a copy";
      }
    }
    EXPECT_EQ(ShrLiveBlocks(), before);
  }
}

TEST_F(WideStringTest, CopiesAreDeep) {
  WideString original(u"X-Trace");
  WideString copy(original);
  ExpectWellFormed(copy, u"X-Trace");
  EXPECT_NE(copy.data(), original.data());
  copy.append(u"-2");
  EXPECT_EQ(original, u"X-Trace");
  EXPECT_EQ(copy, u"X-Trace-2");

  // The target starts with more text than it receives, so the assignment must also shorten it: a
  // terminator left at the old end would show as a wrong size.
  WideString assigned(u"something longer than the original text");
  assigned = original;
  ExpectWellFormed(assigned, u"X-Trace");
  EXPECT_NE(assigned.data(), original.data());

  // The copy of an empty string owns nothing.
  const WideString empty;
  const WideString emptyCopy(empty);
  EXPECT_EQ(emptyCopy.capacity(), 0u);
  ExpectWellFormed(emptyCopy, u"");
}

TEST_F(WideStringTest, MovesHandTheStorageOver) {
  WideString source(u"application/json");
  WideString target(u"released on assignment");
  const char16_t* storage = source.data();
  // Read after both strings have their blocks, so any later increase comes from a move.
  const uint64_t allocations = ShrAllocationCount();
  WideString moved(std::move(source));
  EXPECT_EQ(moved.data(), storage);
  ExpectWellFormed(moved, u"application/json");
  // The moved-from string is the empty string, owning nothing.
  ExpectWellFormed(source, u"");
  EXPECT_EQ(source.capacity(), 0u);

  // At this point moved and target own one block each. The assignment gives target the block of
  // moved and releases target's own, which leaves one fewer.
  const uint64_t blocks = ShrLiveBlocks();
  target = std::move(moved);
  EXPECT_EQ(target.data(), storage);
  EXPECT_EQ(ShrLiveBlocks(), blocks - 1) << "the target's own storage was kept";
  ExpectWellFormed(moved, u"");
  EXPECT_EQ(ShrAllocationCount(), allocations) << "a move allocated";
}

TEST_F(WideStringTest, SelfAssignmentKeepsTheText) {
  WideString text(u"kept");
  // The reference names the same object, so an assignment that released its storage before reading
  // the source would lose the text.
  const WideString& same = text;
  text = same;
  ExpectWellFormed(text, u"kept");
  WideString& alias = text;
  // A move from another string empties the source; here source and target are one, and the text
  // has to stay.
  text = std::move(alias);
  ExpectWellFormed(text, u"kept");
}

// Text taken from the string's own storage, with and without growth.
TEST_F(WideStringTest, AssignAndAppendReadTheirOwnStorage) {
  WideString text(u"0123456789");
  // The view covers units 3 to 6 of the storage being written and the result goes to units 0 to 3.
  // The two ranges share unit 3, so the copy must cope with overlap.
  text.assign(text.view().substr(3, 4));
  ExpectWellFormed(text, u"3456");

  text.append(text);  // grows: the old storage is read before it goes
  ExpectWellFormed(text, u"34563456");
  text.reserve(100);
  // The view holds the last six of eight units, "563456", and the new text starts right behind it,
  // over the old terminator. The length has to come from the view, not from a search for the NUL;
  // the result has 14 units.
  text.append(text.view().substr(2));  // no growth
  ExpectWellFormed(text, u"34563456563456");
}

TEST_F(WideStringTest, EditsKeepTheTerminator) {
  struct Case {
    const char* what;
    std::function<void(WideString&)> edit;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {"append", [](WideString& s) { s.append(u"-Type"); }, u"Content-Type"},
      {"+= text", [](WideString& s) { s += u"-Type"; }, u"Content-Type"},
      {"+= unit", [](WideString& s) { s += u'!'; }, u"Content!"},
      {"push_back", [](WideString& s) { s.push_back(u'\0'); },
       std::u16string_view(u"Content\0", 8)},
      {"assign shorter", [](WideString& s) { s.assign(u"Co"); }, u"Co"},
      {"assign longer", [](WideString& s) { s.assign(u"Content-Encoding"); }, u"Content-Encoding"},
      {"assign empty", [](WideString& s) { s.assign(u""); }, u""},
      {"clear", [](WideString& s) { s.clear(); }, u""},
      {"resize shorter", [](WideString& s) { s.resize(3); }, u"Con"},
      {"resize longer", [](WideString& s) { s.resize(10, u'.'); }, u"Content..."},
      {"resize with NUL", [](WideString& s) { s.resize(8); }, std::u16string_view(u"Content\0", 8)},
      {"resize to 0", [](WideString& s) { s.resize(0); }, u""},
      {"reserve", [](WideString& s) { s.reserve(500); }, u"Content"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WideString text(u"Content");
    c.edit(text);
    ExpectWellFormed(text, c.expected);
    // Edits of an empty string that owns nothing.
    WideString empty;
    // Only the terminator is checked here, since the text depends on the edit: append leaves
    // "-Type", while resize(3) leaves three units of fill.
    c.edit(empty);
    ASSERT_NE(empty.data(), nullptr);
    EXPECT_EQ(empty.data()[empty.size()], u'\0');
  }
}

TEST_F(WideStringTest, ClearKeepsTheStorageForWhatComesNext) {
  WideString result(u"a header value of some length");
  const char16_t* storage = result.data();
  result.clear();
  ExpectWellFormed(result, u"");
  EXPECT_EQ(result.data(), storage);
  const uint64_t allocations = ShrAllocationCount();
  // 13 units go into storage made for 29, so no request to the runtime is needed.
  result.assign(u"shorter value");
  EXPECT_EQ(result.data(), storage);
  EXPECT_EQ(ShrAllocationCount(), allocations);
}

TEST_F(WideStringTest, AppendingUnitByUnitGrowsGeometrically) {
  // With a capacity that doubles from 1 unit, 4096 units take 13 blocks (1, 2, 4 and so on up to
  // 4096), just inside the limit of 14 checked below. Growth by a fixed step would go far past it.
  const uint64_t allocations = ShrAllocationCount();
  WideString text;
  std::u16string expected;
  for (int i = 0; i < 4096; ++i) {
    // The letters run from a to z and start again at i = 26, so units lost or shifted while the
    // text moves to a larger block show up in the comparison.
    const auto unit = static_cast<char16_t>(u'a' + i % 26);
    text.push_back(unit);
    expected.push_back(unit);
  }
  ExpectWellFormed(text, expected);
  // Doubling: about log2(4096) blocks, not one per unit.
  EXPECT_LE(ShrAllocationCount() - allocations, 14u);
}

TEST_F(WideStringTest, ComparesWithStringsViewsAndLiterals) {
  const WideString text(u"gzip");
  EXPECT_TRUE(text == WideString(u"gzip"));
  EXPECT_TRUE(text == u"gzip");
  EXPECT_TRUE(u"gzip" == text);
  EXPECT_TRUE(text == std::u16string(u"gzip"));
  EXPECT_TRUE(text != u"GZIP");
  EXPECT_TRUE(text != u"gzi");
  // Comparison goes by length and not up to the first NUL: five units ending in a NUL differ from
  // the four of "gzip".
  EXPECT_TRUE(text != WideString(u"gzip\0", 5));
  EXPECT_TRUE(WideString() == u"");
  std::u16string walked;
  for (char16_t unit : text) walked.push_back(unit);
  EXPECT_EQ(walked, u"gzip");
  EXPECT_EQ(text[3], u'p');
  EXPECT_EQ(static_cast<std::u16string_view>(text), u"gzip");
}

// Every way to grow: without a block the operation throws and the string
// keeps its text and its storage.
TEST_F(WideStringTest, GrowthWithoutABlockThrowsAndKeepsTheText) {
  const std::u16string longer(64, u'x');
  struct Case {
    const char* what;
    std::function<void(WideString&)> grow;
  };
  const Case cases[] = {
      {"assign", [&](WideString& s) { s.assign(longer); }},
      {"append", [&](WideString& s) { s.append(longer); }},
      {"push_back",
       [](WideString& s) {
         // The text must still be "short" after the throw, so the very first push_back has to ask
         // for a block. The row therefore relies on a string built from five units having no room
         // for a sixth.
         for (int i = 0; i < 64; ++i) s.push_back(u'y');
       }},
      {"reserve", [](WideString& s) { s.reserve(64); }},
      {"resize", [](WideString& s) { s.resize(64, u'z'); }},
      {"copy", [](WideString& s) { WideString copy(s); }},
      {"copy assignment",
       [](WideString& s) {
         WideString other;
         other = s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built before the switch is set, because its own allocation would fail otherwise, and outside
    // EXPECT_THROW.
    WideString text(u"short");
    const char16_t* storage = text.data();
    ShrFailAllAllocations(1);
    EXPECT_THROW(c.grow(text), std::bad_alloc);
    ShrFailAllAllocations(0);
    ExpectWellFormed(text, u"short");
    EXPECT_EQ(text.data(), storage);
    // With memory back the same operation succeeds.
    EXPECT_NO_THROW(c.grow(text));
  }
}

TEST_F(WideStringTest, ATextPastThe32BitBlockSizeIsRefusedWithoutAsking) {
  WideString text(u"kept");
  const uint64_t allocations = ShrAllocationCount();
  // A size cut to 32 bits could ask for a small block and succeed. The refusal has to come before
  // the allocation, which the unchanged attempt count shows.
  EXPECT_THROW(text.reserve(WideString::kMostUnits + 1), std::bad_alloc);
  EXPECT_THROW(text.resize(WideString::kMostUnits + 1), std::bad_alloc);
  EXPECT_EQ(ShrAllocationCount(), allocations) << "the runtime was asked for an impossible size";
  ExpectWellFormed(text, u"kept");
}

}  // namespace
}  // namespace RESTClient
