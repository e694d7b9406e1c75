// Gzip bodies that decode: one member or several, every block type and
// header field, sizes around the buffer's growth steps, and members whose
// sizes the input's last ISIZE does not predict.
#include <vector>

#include "ExtractorFixture.h"
#include "FixedGzipFiles.h"
#include "support/GzipMaker.h"

namespace RESTClient::test {
namespace {

using namespace std::string_view_literals;

// `name` labels a failure through SCOPED_TRACE, and `expected` is the whole decoded output, with
// the payloads of all members joined.
struct ValidCase {
  std::string name;
  std::string input;
  std::string expected;
};

GzipOptions Level(int level, int strategy = Z_DEFAULT_STRATEGY) {
  GzipOptions options;
  options.level = level;
  options.strategy = strategy;
  return options;
}

// `extra` is a string_view because the field may contain zero bytes: "AB\x04\x00wxyz"sv keeps all
// 8 bytes, whereas a plain C string would end after the third. The callers write the subfield
// layout themselves: two ID bytes, a little-endian length (04 00 is 4), then that many bytes.
GzipOptions Header(std::string name, std::string comment, std::string_view extra, bool headerCrc) {
  GzipOptions options;
  options.name = std::move(name);
  options.comment = std::move(comment);
  options.extra = std::string(extra);
  options.headerCrc = headerCrc;
  return options;
}

std::vector<ValidCase> SingleMemberCases() {
  // A stored block holds at most 65535 bytes, so at level 0 these 300000 bytes need at least five
  // blocks. They also exceed deflate's 32 KiB window.
  const std::string text = TextBytes(300000);
  // The FEXTRA case of 65535 bytes is the largest its 16-bit length field can express. The noise
  // case generates its data twice, for input and expectation, and so relies on NoiseBytes giving
  // the same bytes for the same arguments.
  return {
      {"fixed one member", BytesOf(kHelloWorldGzip), "Hello, World!"},
      {"fixed empty payload", BytesOf(kEmptyGzip), ""},
      {"fixed FNAME and MTIME", BytesOf(kHelloWorldNamedGzip), "Hello, World!"},
      {"stored blocks (level 0)", Gzip(text, Level(0)), text},
      {"level 1", Gzip(text, Level(1)), text},
      {"level 9", Gzip(text, Level(9)), text},
      {"fixed Huffman codes", Gzip(text, Level(6, Z_FIXED)), text},
      {"Huffman only", Gzip(text, Level(6, Z_HUFFMAN_ONLY)), text},
      {"run-length matches", Gzip(text, Level(6, Z_RLE)), text},
      {"FNAME", Gzip(text, Header("data.json", "", "", false)), text},
      {"FCOMMENT", Gzip(text, Header("", "made for a test", "", false)), text},
      {"FEXTRA", Gzip(text, Header("", "", "AB\x04\x00wxyz"sv, false)), text},
      {"FEXTRA of 65535 bytes", Gzip(text, Header("", "", std::string(65535, 'x'), false)), text},
      {"FHCRC", Gzip(text, Header("", "", "", true)), text},
      {"all header fields", Gzip(text, Header("a.txt", "comment", "XY\x01\x00z"sv, true)), text},
      {"all header fields, empty payload", Gzip("", Header("a", "b", "CD\x00\x00"sv, true)), ""},
      {"incompressible 3 MiB", Gzip(NoiseBytes(3u << 20, 7)), NoiseBytes(3u << 20, 7)},
      {"exactly 64 KiB", Gzip(TextBytes(65536)), TextBytes(65536)},
      {"64 KiB and one byte", Gzip(TextBytes(65537)), TextBytes(65537)},
      {"one byte", Gzip("x"), "x"},
  };
}

// Members are joined by plain string concatenation, and the expected output is their payloads in
// the same order; an empty member adds nothing to it.
std::vector<ValidCase> SeveralMemberCases() {
  const std::string small = TextBytes(1000);
  const std::string large = TextBytes(4u << 20);
  const std::string noise = NoiseBytes(1u << 20, 3);
  std::string manyInput;
  std::string manyExpected;
  for (size_t i = 0; i < 200; ++i) {
    // The sizes jump about instead of growing steadily: i = 0 gives an empty member, i = 20 gives
    // 19940 bytes and i = 21 wraps round to 937.
    const std::string part = TextBytes(i * 997 % 20000);
    manyInput += Gzip(part);
    manyExpected += part;
  }
  return {
      {"fixed two members", BytesOf(kHelloWorldTwoMembersGzip), "Hello, World!"},
      {"two members", Gzip("first;") + Gzip("second"), "first;second"},
      {"empty member first", Gzip("") + Gzip(small), small},
      {"empty member last", Gzip(small) + Gzip(""), small},
      {"three empty members", Gzip("") + Gzip("") + Gzip(""), ""},
      // The last ISIZE says 1000 bytes; the first member holds 4 MiB.
      {"large member before a small one", Gzip(large) + Gzip(small), large + small},
      {"zeros before a small member", GzipOfZeros(8u << 20) + Gzip(small),
       std::string(8u << 20, '\0') + small},
      // The last ISIZE says 4 MiB; the first member holds 1000 bytes.
      {"small member before a large one", Gzip(small) + Gzip(large), small + large},
      {"stored and compressed members", Gzip(noise, Level(0)) + Gzip(large) + Gzip(noise),
       noise + large + noise},
      {"members with header fields",
       Gzip(small, Header("a", "", "", true)) + Gzip(small, Header("", "c", "EF\x00\x00"sv, false)),
       small + small},
      {"200 members of varied sizes", manyInput, manyExpected},
  };
}

class ExtractorDecodeTest : public ExtractorTest {
 protected:
  // All cases of a table go through the one extractor that SetUp made, so each decode after the
  // first also exercises reuse of the object. The ASSERT lines return from this function, so a
  // case that does not decode ends the table, while a wrong length or wrong bytes lets the next
  // case run.
  void ExpectDecodes(const std::vector<ValidCase>& cases) {
    for (const ValidCase& valid : cases) {
      SCOPED_TRACE(valid.name);
      const Decoded decoded = Decode(valid.input);
      ASSERT_EQ(decoded.result, 1) << CompressionFailureText(decoded.result);
      ASSERT_NE(decoded.output, nullptr);
      EXPECT_EQ(decoded.length, valid.expected.size());
      // Comparing to a bool keeps a mismatch from printing both strings, which run to several
      // megabytes in some cases.
      EXPECT_TRUE(decoded.bytes == valid.expected) << "decoded bytes differ";
    }
  }
};
INSTANTIATE_FOR_BOTH_BACKENDS(ExtractorDecodeTest);

TEST_P(ExtractorDecodeTest, SingleMembers) {
  ExpectDecodes(SingleMemberCases());
}

TEST_P(ExtractorDecodeTest, SeveralMembersDecodeOneAfterTheOther) {
  ExpectDecodes(SeveralMemberCases());
}

// Decode presets the length to 12345, so reading 0 here shows that Decompress wrote the count
// itself even though there was nothing to decode.
TEST_P(ExtractorDecodeTest, EmptyPayloadGivesAPointerAndCountZero) {
  const Decoded decoded = Decode(BytesOf(kEmptyGzip));
  ASSERT_EQ(decoded.result, 1);
  EXPECT_NE(decoded.output, nullptr);
  EXPECT_EQ(decoded.length, 0u);
}

}  // namespace
}  // namespace RESTClient::test
