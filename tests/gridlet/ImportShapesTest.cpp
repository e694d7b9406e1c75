// The shapes of body that make a table, and what the table holds after an
// import: columns in the order their keys first appear, values with their
// JSON kind, nested values as compact JSON text, numbers as written.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

// Pairs one body with the full table it must give. Every case here is a body that imports; those
// that fail belong with the cases that carry a status.
struct ShapeCase {
  const char* name;
  std::string body;
  // Checked apart from the dump, so a wrong row count shows up as a number and not just as a
  // difference between two long texts.
  int32_t rows;
  // The first line names each column with its type, then comes one line per row: its state, then
  // its cells split by " | ". A table without columns still has the first line, so "[]" gives "\n"
  // and "[{},{}]" gives "\nunchanged:\nunchanged:\n".
  std::string dump;
};

// GoogleTest finds this through the argument's namespace when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ShapeCase& shape, std::ostream* out) {
  *out << shape.name;
}

// Holds no state: each case fills a table of its own, so no columns are left over from the case
// before.
class ImportShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ImportShapes, FillTheTable) {
  const ShapeCase& shape = GetParam();
  DataTable table;
  // An assertion that ends the test, since row count and dump say nothing useful about a body that
  // did not import.
  ASSERT_EQ(Import(table, shape.body), kGridletImported);
  EXPECT_EQ(table.RowCount(), shape.rows);
  EXPECT_EQ(Dump(table), shape.dump);
}

// An object is a wrapper only if its sole member is an array that is empty or holds nothing but
// objects. What follows the first row therefore still counts: {"m":[{"a":1},2]} is one row with a
// json cell, and so is an object with a second member after its array. A key that a row lacks
// reads as null, just like a null in the body: of the keys b, a and c, the row {"c":4} fills the
// last and dumps as "null | null | 4".
const ShapeCase kShapes[] = {
    {"ArrayOfObjects", R"([{"id":1,"name":"Ann"},{"id":2,"name":"Bob"}])", 2,
     "id:number name:string\n"
     "unchanged: 1 | \"Ann\"\n"
     "unchanged: 2 | \"Bob\"\n"},
    {"EmptyArray", "[]", 0, "\n"},
    {"ArrayOfEmptyObjects", "[{},{}]", 2, "\nunchanged:\nunchanged:\n"},
    {"SingleObject", R"({"id":7,"ok":true})", 1, "id:number ok:boolean\nunchanged: 7 | true\n"},
    {"EmptyObjectIsOneEmptyRow", "{}", 1, "\nunchanged:\n"},
    {"ObjectWithOneScalarMember", R"({"n":1})", 1, "n:number\nunchanged: 1\n"},
    {"WrappedArray", R"({"items":[{"a":1},{"a":2}]})", 2, "a:number\nunchanged: 1\nunchanged: 2\n"},
    {"WrappedEmptyArray", R"({"items":[]})", 0, "\n"},
    {"WrappedRowsWithNestedValues", R"({"d":[{"a":[1,{"b":2}]}]})", 1,
     "a:json\nunchanged: json [1,{\"b\":2}]\n"},
    // Not a wrapper: the object is one row, the array one of its cells.
    {"ObjectWithArrayAndMoreMembers", R"({"items":[{"a":1}],"count":1})", 1,
     "items:json count:number\nunchanged: json [{\"a\":1}] | 1\n"},
    {"ObjectWithMembersBeforeItsArray", R"({"count":1,"items":[{"a":1}]})", 1,
     "count:number items:json\nunchanged: 1 | json [{\"a\":1}]\n"},
    {"ObjectWithOneArrayOfScalars", R"({"ids":[1,2]})", 1, "ids:json\nunchanged: json [1,2]\n"},
    {"ObjectWithOneArrayOfArrays", R"({"m":[[1],[2]]})", 1, "m:json\nunchanged: json [[1],[2]]\n"},
    {"ObjectWithOneArrayEndingInAScalar", R"({"m":[{"a":1},2]})", 1,
     "m:json\nunchanged: json [{\"a\":1},2]\n"},
    {"ObjectWithOneObjectMember", R"({"data":{"a":1}})", 1,
     "data:json\nunchanged: json {\"a\":1}\n"},
    {"ByteOrderMark", "\xEF\xBB\xBF[{\"a\":1}]", 1, "a:number\nunchanged: 1\n"},
    {"WhiteSpaceEverywhere", " \r\n\t[ { \"a\" : 1 , \"b\" : [ 1 , 2 ] } ]\n ", 1,
     "a:number b:json\nunchanged: 1 | json [1,2]\n"},
    {"NestedValuesBecomeCompactText",
     "[{\"o\":{ \"x\" : [ 1 , 2.50 , { \"y\" : null } ] , \"t\" : true },\"e\":[ ],\"f\":{ }}]", 1,
     "o:json e:json f:json\n"
     "unchanged: json {\"x\":[1,2.50,{\"y\":null}],\"t\":true} | json [] | json {}\n"},
    {"NestedStringsWithTheFewestEscapes", R"([{"o":{"k\"\/":"\u00e9\n\u0001\ud83d\ude00"}}])", 1,
     "o:json\nunchanged: json {\"k\\\"/\":\"\xC3\xA9\\n\\u0001\xF0\x9F\x98\x80\"}\n"},
    {"KeysInTheOrderFirstSeen", R"([{"b":1},{"a":2,"b":3},{"c":4}])", 3,
     "b:number a:number c:number\n"
     "unchanged: 1 | null | null\n"
     "unchanged: 3 | 2 | null\n"
     "unchanged: null | null | 4\n"},
    {"KeysInAnotherOrderPerRow", R"([{"a":1,"b":2},{"b":3,"a":4}])", 2,
     "a:number b:number\nunchanged: 1 | 2\nunchanged: 4 | 3\n"},
    {"MixedKindsMakeAMixedColumn", R"([{"v":1},{"v":"x"},{"v":null},{"v":true},{"v":[1]}])", 5,
     "v:mixed\n"
     "unchanged: 1\nunchanged: \"x\"\nunchanged: null\nunchanged: true\nunchanged: json [1]\n"},
    {"NullsOnlyLeaveAColumnUntyped", R"([{"v":null},{"v":null}])", 2,
     "v:untyped\nunchanged: null\nunchanged: null\n"},
    {"NullsDoNotChangeAType", R"([{"v":null},{"v":false},{"v":null}])", 3,
     "v:boolean\nunchanged: null\nunchanged: false\nunchanged: null\n"},
    // A key given twice keeps its last value, and the column the kind of it.
    {"DuplicateKeyTheLastWins", R"([{"a":1,"a":"two"}])", 1, "a:string\nunchanged: \"two\"\n"},
    {"DuplicateKeyAStringThenANumber", R"([{"a":"x","a":1}])", 1, "a:number\nunchanged: 1\n"},
    {"DuplicateKeyEndingInNull", R"([{"a":1,"b":true,"a":null}])", 1,
     "a:untyped b:boolean\nunchanged: null | true\n"},
    {"DuplicateKeyOverANestedValue", R"([{"a":{"k":[1]},"a":false},{"a":true}])", 2,
     "a:boolean\nunchanged: false\nunchanged: true\n"},
    {"DuplicateKeyThreeTimes", R"([{"a":[1],"a":"s","a":2.5}])", 1, "a:number\nunchanged: 2.5\n"},
    {"DuplicateKeysInOneObjectRow", R"({"a":[1],"a":"s"})", 1, "a:string\nunchanged: \"s\"\n"},
    {"DuplicateKeyAfterAWrappedArray", R"({"a":[{"x":1}],"a":2})", 1, "a:number\nunchanged: 2\n"},
    {"DuplicateKeyInANestedValueStaysInItsText", R"([{"o":{"k":1,"k":2}}])", 1,
     "o:json\nunchanged: json {\"k\":1,\"k\":2}\n"},
    // Every number of the JSON grammar, whatever its size, as written.
    {"NumbersBeyondADouble",
     R"([{"a":1e400,"b":-1e-400,"c":1E+99999,"d":123456789012345678901234567890e-5}])", 1,
     "a:number b:number c:number d:number\n"
     "unchanged: 1e400 | -1e-400 | 1E+99999 | 123456789012345678901234567890e-5\n"},
    {"IntegerOf400Digits", "[{\"n\":-" + std::string(400, '9') + "}]", 1,
     "n:number\nunchanged: -" + std::string(400, '9') + "\n"},
    {"NumbersAsWritten",
     R"([{"a":1.0,"b":12345678901234567890,"c":-0,"d":1E+2,"e":-12,"f":0.5e-3,"g":-0.0,"h":0}])", 1,
     "a:number b:number c:number d:number e:number f:number g:number h:number\n"
     "unchanged: 1.0 | 12345678901234567890 | -0 | 1E+2 | -12 | 0.5e-3 | -0.0 | 0\n"},
    {"NumbersBeforeEveryKindOfDelimiter",
     "[{\"a\":10,\"b\":20 ,\"c\":30\n,\"d\":[40,50 ],\"e\":60}\n]", 1,
     "a:number b:number c:number d:json e:number\n"
     "unchanged: 10 | 20 | 30 | json [40,50] | 60\n"},
    {"LastNumberOfTheBody", "{\"a\":-7}", 1, "a:number\nunchanged: -7\n"},
    {"EmptyAndOddKeys", R"([{"":1,"a b":2,"\u0000":3}])", 1,
     ":number a b:number \\u0000:number\nunchanged: 1 | 2 | 3\n"},
};

// GoogleTest needs the generated names to be unique and made of letters, digits and underscores,
// which a new case must respect.
INSTANTIATE_TEST_SUITE_P(Bodies, ImportShapes, ::testing::ValuesIn(kShapes), CaseName<ShapeCase>);

// The deepest nesting accepted: the body's array is level 1, a value in a
// row nests at most kGridletMaxCellDepth levels, in every shape of body.
TEST(ImportDepth, AcceptsTheDeepestAllowedNesting) {
  // The outer array and the row object take one level each, and the cell gets the rest.
  const int32_t inner = kGridletMaxDepth - 2;  // inside [ { "a": ... } ]
  // Ties the two limits together: if one is changed alone, the test stops here instead of testing
  // a depth that is no longer the deepest.
  ASSERT_EQ(inner, kGridletMaxCellDepth);
  // The innermost pair is an empty array, so the text has exactly `inner` levels and two
  // characters for each.
  const std::string nested = std::string(inner, '[') + std::string(inner, ']');
  // The array body reaches kGridletMaxDepth exactly. The single object has no array around it and
  // ends one level short of that, because the limit on the cell applies first.
  for (const std::string& body : {"[{\"a\":" + nested + "}]", "{\"a\":" + nested + "}"}) {
    // The bodies are long, and their first eight characters are enough to tell them apart: one
    // starts with "[{" and the other with "{".
    SCOPED_TRACE(body.substr(0, 8));
    DataTable table;
    ASSERT_EQ(Import(table, body), kGridletImported);
    // Compact text adds no white space, so the cell keeps just the brackets, two for each level.
    EXPECT_EQ(table.CellAt(0, 0)->text.size(), static_cast<size_t>(2 * inner));
    // Both bodies export as an array, since a single object is stored as an ordinary row.
    EXPECT_EQ(ExportAll(table), "[{\"a\":" + nested + "}]");
  }
}

}  // namespace
}  // namespace RESTClient::test
