// Bodies that are no table, and imports that fail while they write: each
// answers its status and leaves a filled table exactly as it was, with
// Import as with Import2.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

// Pairs a body with the status that both Import and Import2 must answer for it.
struct InvalidCase {
  const char* name;
  std::string body;
  int32_t status;
};

// Prints the name instead of the body, which may hold NUL bytes or invalid UTF-8 that would garble
// the test log.
void PrintTo(const InvalidCase& invalid, std::ostream* out) {
  *out << invalid.name;
}

// A literal with the NUL bytes inside it.
template <size_t size>
std::string Bytes(const char (&literal)[size]) {
  // The array size counts the terminating NUL, hence the minus one. Passing the length keeps the
  // NULs inside: the RawNulInAString literal has 11 bytes, while a constructor that looks for the
  // end would stop after 7 and test a truncated body instead.
  return std::string(literal, size - 1);
}

// Gives that many arrays inside each other, the innermost empty: Nested(2) is "[[]]". `levels`
// must not be negative, as the cast would turn it into a huge length.
std::string Nested(int32_t levels) {
  return std::string(static_cast<size_t>(levels), '[') +
         std::string(static_cast<size_t>(levels), ']');
}

// Three groups: text that is not valid JSON, valid JSON of the wrong shape, and nesting beyond a
// limit. The depths are one past what is allowed. TooDeep has two levels around the value and
// kGridletMaxDepth - 1 in it, which makes kGridletMaxDepth + 1; the wrapper adds a third level
// outside, so its value has one level less. ArrayWithANullAfterRows and its neighbour fail only
// after a good row has been read, so they also show that such a row does not reach the table.
const InvalidCase kInvalid[] = {
    {"Empty", "", kGridletInvalidJson},
    {"WhiteSpaceOnly", " \n\t", kGridletInvalidJson},
    {"ByteOrderMarkOnly", "\xEF\xBB\xBF", kGridletInvalidJson},
    {"CutByteOrderMark", "\xEF\xBB[]", kGridletInvalidJson},
    {"Utf16ByteOrderMark", Bytes("\xFF\xFE[\0]\0"), kGridletInvalidJson},
    {"TruncatedInAValue", R"([{"a":1},{"b":)", kGridletInvalidJson},
    {"TruncatedInAString", R"([{"a":"abc)", kGridletInvalidJson},
    {"TruncatedAfterTheLastRow", R"([{"a":1})", kGridletInvalidJson},
    {"TruncatedNumber", R"([{"a":1.)", kGridletInvalidJson},
    {"TrailingGarbage", R"([{"a":1}] x)", kGridletInvalidJson},
    {"TwoValues", R"([{"a":1}][{"a":2}])", kGridletInvalidJson},
    {"TrailingComma", R"([{"a":1},])", kGridletInvalidJson},
    {"MissingColon", R"([{"a" 1}])", kGridletInvalidJson},
    {"SingleQuotes", R"([{'a':1}])", kGridletInvalidJson},
    {"Comment", R"(/* rows */ [{"a":1}])", kGridletInvalidJson},
    {"LeadingZero", R"([{"a":01}])", kGridletInvalidJson},
    {"NaN", R"([{"a":NaN}])", kGridletInvalidJson},
    {"ExponentWithoutDigits", R"([{"a":1e}])", kGridletInvalidJson},
    {"FractionWithoutDigits", R"([{"a":1.e5}])", kGridletInvalidJson},
    {"PlusSign", R"([{"a":+1}])", kGridletInvalidJson},
    {"MinusAlone", R"([{"a":-}])", kGridletInvalidJson},
    {"InfinityWord", R"([{"a":Infinity}])", kGridletInvalidJson},
    {"InvalidUtf8Byte", "[{\"a\":\"\xFF\"}]", kGridletInvalidJson},
    {"OverlongUtf8", "[{\"a\":\"\xC0\xAF\"}]", kGridletInvalidJson},
    {"Utf8EncodedSurrogate", "[{\"a\":\"\xED\xA0\x80\"}]", kGridletInvalidJson},
    {"CutUtf8Sequence", "[{\"a\":\"\xE2\x82\"}]", kGridletInvalidJson},
    {"InvalidUtf8InAKey", "[{\"\xFE\":1}]", kGridletInvalidJson},
    {"LoneSurrogateEscape", R"([{"a":"\ud800"}])", kGridletInvalidJson},
    {"RawControlCharacter", "[{\"a\":\"x\ty\"}]", kGridletInvalidJson},
    {"RawNulInAString", Bytes("[{\"a\":\"\0\"}]"), kGridletInvalidJson},
    {"TopLevelNumber", "42", kGridletNotATable},
    {"TopLevelString", R"("rows")", kGridletNotATable},
    {"TopLevelTrue", "true", kGridletNotATable},
    {"TopLevelNull", "null", kGridletNotATable},
    {"ArrayOfNumbers", "[1,2]", kGridletNotATable},
    {"ArrayOfArrays", R"([[{"a":1}]])", kGridletNotATable},
    {"ArrayWithANullAfterRows", R"([{"a":1},null])", kGridletNotATable},
    {"ArrayWithAStringAfterRows", R"([{"a":1},"b"])", kGridletNotATable},
    {"TooDeep", "[{\"a\":" + Nested(kGridletMaxDepth - 1) + "}]", kGridletTooDeep},
    {"TooDeepInAWrapper", "{\"w\":[{\"a\":" + Nested(kGridletMaxDepth - 2) + "}]}",
     kGridletTooDeep},
    // Within the body's depth, but deeper than any array of rows carries.
    {"ACellTooDeepInAnObjectRow", "{\"a\":" + Nested(kGridletMaxCellDepth + 1) + "}",
     kGridletTooDeep},
};

// Gives each case a filled table and two renderings of it taken before the import, to compare with
// afterwards.
class InvalidBodies : public ::testing::TestWithParam<InvalidCase> {
 protected:
  // The renderings must be taken after the fill and before the import, or the comparison would
  // prove nothing.
  void SetUp() override {
    FillSample(table);
    dumped = Dump(table);
    exported = ExportAll(table);
  }

  // Compares both renderings because they differ in what they show: the dump carries column types
  // and row states, which the exported JSON does not.
  void ExpectUnchanged() {
    EXPECT_EQ(Dump(table), dumped);
    EXPECT_EQ(ExportAll(table), exported);
  }

  DataTable table;
  std::string dumped;
  std::string exported;
};

TEST_P(InvalidBodies, ImportAnswersTheStatusAndChangesNothing) {
  EXPECT_EQ(Import(table, GetParam().body), GetParam().status);
  ExpectUnchanged();
}

// Runs on a fixture of its own, so an import that did damage in the test above cannot hide or
// cause a failure here.
TEST_P(InvalidBodies, Import2AnswersTheStatusAndChangesNothing) {
  EXPECT_EQ(Import2(table, GetParam().body), GetParam().status);
  ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Bodies, InvalidBodies, ::testing::ValuesIn(kInvalid),
                         CaseName<InvalidCase>);

// The length decides what a null pointer means: with 5 bytes claimed it is a bad argument, with
// none it is an empty body and gets the same status as "".
TEST(InvalidArguments, ANullBodyWithALengthIsRefused) {
  DataTable table;
  FillSample(table);
  const std::string before = Dump(table);
  ImportInterface import = MakeImport(&table);
  // Ends the test here, since the next lines call through `import`.
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->Import(nullptr, 5), kGridletInvalidArgument);
  EXPECT_EQ(import->Import2(nullptr, 5), kGridletInvalidArgument);
  EXPECT_EQ(import->Import(nullptr, 0), kGridletInvalidJson);  // an empty body
  EXPECT_EQ(Dump(table), before);
}

// A DataTable behind a decorator that refuses the n-th call of one
// operation, as an object with limits of its own, or short of memory, would.
class RefusingObject final : public IDataBoundObject {
 public:
  // The calls by which an import changes the table, from opening the load to committing it.
  // Everything else is passed on.
  enum class Refuse { kBeginLoad, kAddColumn, kAddRow, kSetCell, kEndLoadCommit };

  // Keeps a reference, so `table` must outlive this object. `after` is the number of calls of the
  // chosen operation that go through first.
  RefusingObject(DataTable& table, Refuse what, int32_t after) noexcept
      : table_(table), what_(what), left_(after) {}

  int32_t Reset() noexcept override { return table_.Reset(); }
  int32_t GetColumnCount() noexcept override { return table_.GetColumnCount(); }
  int32_t GetRowCount() noexcept override { return table_.GetRowCount(); }
  int32_t AddColumn(const char16_t* name, int32_t length, int32_t type) noexcept override {
    // A refused call answers -1 and never reaches the table, so the table itself sees no error.
    return Refuses(Refuse::kAddColumn) ? -1 : table_.AddColumn(name, length, type);
  }
  int32_t FindColumn(const char16_t* name, int32_t length) noexcept override {
    return table_.FindColumn(name, length);
  }
  int32_t GetColumnName(int32_t column, const char16_t** name, int32_t* length) noexcept override {
    return table_.GetColumnName(column, name, length);
  }
  int32_t GetColumnType(int32_t column) noexcept override { return table_.GetColumnType(column); }
  int32_t AddRow() noexcept override { return Refuses(Refuse::kAddRow) ? -1 : table_.AddRow(); }
  int32_t GetRowState(int32_t row) noexcept override { return table_.GetRowState(row); }
  int32_t SetRowState(int32_t row, int32_t state) noexcept override {
    return table_.SetRowState(row, state);
  }
  int32_t AcceptChanges() noexcept override { return table_.AcceptChanges(); }
  int32_t GetCell(int32_t row, int32_t column, const char16_t** text,
                  int32_t* length) noexcept override {
    return table_.GetCell(row, column, text, length);
  }
  int32_t SetCell(int32_t row, int32_t column, int32_t kind, const char16_t* text,
                  int32_t length) noexcept override {
    return Refuses(Refuse::kSetCell) ? -1 : table_.SetCell(row, column, kind, text, length);
  }
  int32_t BeginLoad(int32_t mode) noexcept override {
    return Refuses(Refuse::kBeginLoad) ? -1 : table_.BeginLoad(mode);
  }
  int32_t EndLoad(int32_t commit) noexcept override {
    // Only a commit can be refused. The test for 1 comes first, so EndLoad(0) is neither counted
    // nor blocked, and an import can still abandon its load after the commit was refused.
    return commit == 1 && Refuses(Refuse::kEndLoadCommit) ? -1 : table_.EndLoad(commit);
  }
  // The reserved calls answer -1 on their own and are not passed on to the table.
  int32_t Reserved15() noexcept override { return -1; }
  int32_t Reserved16() noexcept override { return -1; }
  int32_t Reserved17() noexcept override { return -1; }
  int32_t Reserved18() noexcept override { return -1; }
  int32_t Reserved19() noexcept override { return -1; }
  int32_t Reserved20() noexcept override { return -1; }
  int32_t Reserved21() noexcept override { return -1; }
  int32_t Reserved22() noexcept override { return -1; }
  int32_t Reserved23() noexcept override { return -1; }
  int32_t Reserved24() noexcept override { return -1; }
  int32_t Reserved25() noexcept override { return -1; }
  int32_t Reserved26() noexcept override { return -1; }
  int32_t Reserved27() noexcept override { return -1; }
  int32_t GetText(const char16_t** text) noexcept override { return table_.GetText(text); }

 private:
  // The comparison comes first, so calls of other operations do not count down. With `after` 1 the
  // first matching call sees 1 and passes, the second sees 0 and is refused, and later ones see
  // negative values and pass again: exactly one call fails.
  bool Refuses(Refuse what) { return what == what_ && left_-- == 0; }

  DataTable& table_;
  const Refuse what_;
  // Matching calls still to pass; negative once the refusal has happened.
  int32_t left_;
};

struct RefusalCase {
  const char* name;
  RefusingObject::Refuse what;
  int32_t after;  // calls that succeed first
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) {
  *out << refusal.name;
}

// The counts follow from kBody: two rows make the second AddRow the last (one passes first), and
// two rows of three cells make the sixth SetCell the last (five pass first). If kBody changes,
// these must change too. A count that is never reached means no refusal, and the test then fails
// on the status.
const RefusalCase kRefusals[] = {
    {"BeginLoad", RefusingObject::Refuse::kBeginLoad, 0},
    {"FirstNewColumn", RefusingObject::Refuse::kAddColumn, 0},
    {"SecondNewColumn", RefusingObject::Refuse::kAddColumn, 1},
    {"FirstRow", RefusingObject::Refuse::kAddRow, 0},
    {"LastRow", RefusingObject::Refuse::kAddRow, 1},
    {"FirstCell", RefusingObject::Refuse::kSetCell, 0},
    {"LastCell", RefusingObject::Refuse::kSetCell, 5},
    {"Commit", RefusingObject::Refuse::kEndLoadCommit, 0},
};

class RefusedImports : public ::testing::TestWithParam<RefusalCase> {};

// Two rows of three cells, with a new column for the sample table.
constexpr std::string_view kBody =
    R"([{"id":5,"extra":"x","more":1},{"id":6,"extra":"y","more":2}])";

TEST_P(RefusedImports, LeaveTheTableAsItWas) {
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "Import2" : "Import");
    // A new table for each pass, because the import at the end of a pass succeeds and changes it.
    DataTable table;
    FillSample(table);
    const std::string before = Dump(table);
    // Also made anew for each pass, as the countdown is used up by the first refusal.
    RefusingObject refusing(table, GetParam().what, GetParam().after);
    EXPECT_EQ(append ? Import2(refusing, kBody) : Import(refusing, kBody), kGridletObjectRefused);
    EXPECT_EQ(Dump(table), before);
    // The load is closed: the table takes the next import.
    EXPECT_EQ(Import2(table, kBody), kGridletImported);
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, RefusedImports, ::testing::ValuesIn(kRefusals),
                         CaseName<RefusalCase>);

// Here the refusal comes from the table itself, which is already in a load that the test opened. A
// plain TEST, so it runs once and takes no parameter.
TEST(RefusedImports, ATableInALoadOfItsOwnRefusesTheImport) {
  DataTable table;
  FillSample(table);
  const std::string before = Dump(table);
  ASSERT_EQ(table.BeginLoad(kLoadAppend), 1);
  EXPECT_EQ(Import(table, kBody), kGridletObjectRefused);
  EXPECT_EQ(Import2(table, kBody), kGridletObjectRefused);
  // The load is still the test's to end; it does so without a commit before the table is compared.
  ASSERT_EQ(table.EndLoad(0), 1);
  EXPECT_EQ(Dump(table), before);
}

}  // namespace
}  // namespace RESTClient::test
