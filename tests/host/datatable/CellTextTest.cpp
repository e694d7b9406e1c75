// Which texts a DataTable takes for each kind of cell: the checks that keep
// its JSON text valid whatever a host writes.
#include <gtest/gtest.h>

#include "datatable/CellText.h"
#include "restclient/IDataBoundObject.h"
#include "support/WideText.h"

namespace RESTClient {
namespace {

// Checks which texts FitsCellKind accepts for a cell kind, and how deep a json cell may nest.
// Numbers follow the JSON grammar, booleans are exactly true or false, and a json cell holds one
// whole array or object. String and null cells take texts that the other kinds refuse.
// IsJsonContainer is also called directly, for nesting far beyond what a cell may have.
struct TextCase {
  int32_t kind;
  std::u16string_view text;
  bool fits;
};

TEST(CellText, FitsItsKind) {
  // The text is judged and not its value, so a number of 23 digits fits. JSON scalars are refused
  // as json cells. A lone surrogate is refused inside json, raw or escaped, but accepted in a
  // string cell. Texts with a NUL give their length, since a view made from the bare literal would
  // end at the NUL.
  const TextCase cases[] = {
      {kCellNumber, u"0", true},
      {kCellNumber, u"-0", true},
      {kCellNumber, u"1.0", true},
      {kCellNumber, u"12345678901234567890123", true},
      {kCellNumber, u"1e5", true},
      {kCellNumber, u"1E+5", true},
      {kCellNumber, u"-1.5e-300", true},
      {kCellNumber, u"", false},
      {kCellNumber, u"-", false},
      {kCellNumber, u"01", false},
      {kCellNumber, u"+1", false},
      {kCellNumber, u".5", false},
      {kCellNumber, u"1.", false},
      {kCellNumber, u"1e", false},
      {kCellNumber, u"1e+", false},
      {kCellNumber, u" 1", false},
      {kCellNumber, u"1 ", false},
      {kCellNumber, u"NaN", false},
      {kCellNumber, u"Infinity", false},
      {kCellNumber, u"0x10", false},
      {kCellBoolean, u"true", true},
      {kCellBoolean, u"false", true},
      {kCellBoolean, u"True", false},
      {kCellBoolean, u"1", false},
      {kCellBoolean, u"", false},
      {kCellJson, u"[]", true},
      {kCellJson, u"{}", true},
      {kCellJson, u" [ 1 , \"a\" , { \"k\" : [ null , true , false ] } ] ", true},
      {kCellJson, u"[\"\\u00e9\\ud83d\\ude00\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", true},
      {kCellJson, u"[\"\U0001F600\"]", true},
      {kCellJson, u"{\"a\":1,\"b\":{\"c\":[]}}", true},
      {kCellJson, u"", false},
      {kCellJson, u"1", false},
      {kCellJson, u"\"a\"", false},
      {kCellJson, u"null", false},
      {kCellJson, u"[", false},
      {kCellJson, u"[1,]", false},
      {kCellJson, u"[1 2]", false},
      {kCellJson, u"{\"a\"}", false},
      {kCellJson, u"{\"a\":}", false},
      {kCellJson, u"{1:2}", false},
      {kCellJson, u"{\"a\":1,}", false},
      {kCellJson, u"[]]", false},
      {kCellJson, u"[][]", false},
      {kCellJson, u"[tru]", false},
      {kCellJson, u"[01]", false},
      {kCellJson, u"[\"\\x\"]", false},
      {kCellJson, u"[\"\\u12\"]", false},
      {kCellJson, u"[\"\\ud800\"]", false},
      {kCellJson, u"[\"\\udc00\"]", false},
      {kCellJson, u"[\"\\ud800\\n\"]", false},
      {kCellJson, std::u16string_view(u"[\"\0\"]", 5), false},
      {kCellJson, u"[\"\n\"]", false},
      {kCellJson, std::u16string_view(u"[\"\xD800\"]", 5), false},
      {kCellJson, std::u16string_view(u"[\"\xDC00\xD800\"]", 6), false},
      {kCellString, u"", true},
      {kCellString, std::u16string_view(u"\0\xD800", 2), true},
      {kCellNull, u"ignored", true},
      {-1, u"", false},
      {5, u"", false},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(FitsCellKind(c.kind, c.text), c.fits)
        << "kind " << c.kind << " text of " << c.text.size() << " units: " << test::ToUtf8(c.text);
  }
}

// A json cell as deep as the table's text can carry it back into an
// import: inside the array of rows and a row's object.
TEST(CellText, AJsonCellNestsAsDeepAsAnImportTakesIt) {
  // The innermost empty array counts as a level: arrays(2) is "[[]]".
  const auto arrays = [](size_t levels) {
    return std::u16string(levels, u'[') + std::u16string(levels, u']');
  };
  EXPECT_TRUE(FitsCellKind(kCellJson, arrays(kJsonCellMaxDepth)));
  EXPECT_FALSE(FitsCellKind(kCellJson, arrays(kJsonCellMaxDepth + 1)));
  // With the array of rows and the row's object around it, a cell of full depth reaches 512
  // levels.
  EXPECT_EQ(kJsonCellMaxDepth, 510u);
  // Depth counts arrays and objects alike.
  std::u16string objects;
  // Starts at 1 because the "[]" in the middle is a level too: 509 objects and one array make 510.
  for (size_t level = 1; level < kJsonCellMaxDepth; ++level) objects += u"{\"a\":";
  objects += u"[]" + std::u16string(kJsonCellMaxDepth - 1, u'}');
  EXPECT_TRUE(FitsCellKind(kCellJson, objects));
  // One more array around it makes 511 levels, one too many.
  EXPECT_FALSE(FitsCellKind(kCellJson, u"[" + objects + u"]"));
}

TEST(CellText, DeepNestingNeedsNoRecursion) {
  // A parser that calls itself for each level could exhaust the stack at 100,000 levels.
  const std::u16string deep = std::u16string(100000, u'[') + std::u16string(100000, u']');
  // Asked directly, because FitsCellKind refuses such a depth whatever the text is.
  EXPECT_TRUE(IsJsonContainer(deep));
  // Without its first bracket the text stays well formed up to the last closing one, which then
  // has no partner.
  EXPECT_FALSE(IsJsonContainer(deep.substr(1)));
}

}  // namespace
}  // namespace RESTClient
