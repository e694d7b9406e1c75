// A whole body as `gzip -d` reads a file: members one after the other make
// one output (RFC 1952, 2.2), zero bytes after the last member are padding
// and ignored however many there are, and anything else after a member
// (garbage, a member cut short, zeros before more bytes) fails. Each row
// runs on both backends with the same expected bytes or failure.
#include <string>
#include <vector>

#include "ExtractorFixture.h"
#include "support/GzipMaker.h"

namespace RESTClient::test {
namespace {

using namespace std::string_literals;

struct SequenceCase {
  std::string name;
  std::string input;
  int32_t expected;     // 1, or the failure
  std::string decoded;  // the output when `expected` is 1
};

std::string Zeros(size_t count) {
  return std::string(count, '\0');
}

std::vector<SequenceCase> SequenceCases() {
  const std::string hello = Gzip("Hello, ");
  const std::string world = Gzip("World!");
  const std::string empty = Gzip("");
  // ISIZE 256 is 00 01 00 00: the trailer itself ends in zero bytes.
  const std::string block(256, 'b');
  const std::string large = TextBytes(3u << 20);
  return {
      {"one member", hello, 1, "Hello, "},
      {"two members", hello + world, 1, "Hello, World!"},
      {"three members, the middle one empty", hello + empty + world, 1, "Hello, World!"},
      {"an empty member alone", empty, 1, ""},
      {"two members and one zero byte", hello + world + Zeros(1), 1, "Hello, World!"},
      {"two members and 512 zero bytes", hello + world + Zeros(512), 1, "Hello, World!"},
      {"two members and 100 KiB of zeros", hello + world + Zeros(100 * 1024), 1, "Hello, World!"},
      {"an empty member and zeros", empty + Zeros(8), 1, ""},
      {"a trailer ending in zeros, then zeros", Gzip(block) + Zeros(3), 1, block},
      // The last four bytes are padding, not the ISIZE of the member.
      {"a large member and zeros", Gzip(large) + Zeros(20), 1, large},
      {"a member and garbage", hello + "garbage", kCompressionTrailingData, ""},
      {"a member and a newline", hello + "\n", kCompressionTrailingData, ""},
      {"a member, zeros and garbage", hello + Zeros(16) + "x", kCompressionTrailingData, ""},
      {"a member, zeros and another member", hello + Zeros(4) + world, kCompressionTrailingData,
       ""},
      {"a member and a truncated member", hello + world.substr(0, world.size() - 3),
       kCompressionTruncated, ""},
      {"a member and a member's header only", hello + world.substr(0, 10), kCompressionTruncated,
       ""},
      {"a member and 1f 8b only", hello + "\x1f\x8b", kCompressionTruncated, ""},
      {"a member and a lone 1f", hello + "\x1f", kCompressionTruncated, ""},
      {"a member and 1f 00", hello + "\x1f\x00"s, kCompressionTrailingData, ""},
      {"zeros alone", Zeros(20), kCompressionNotGzip, ""},
      {"zeros before a member", Zeros(4) + hello, kCompressionNotGzip, ""},
  };
}

using ExtractorMemberSequenceTest = ExtractorTest;
INSTANTIATE_FOR_BOTH_BACKENDS(ExtractorMemberSequenceTest);

TEST_P(ExtractorMemberSequenceTest, WholeBodiesDecodeAsGzipReadsAFile) {
  for (const SequenceCase& sequence : SequenceCases()) {
    SCOPED_TRACE(sequence.name);
    const Decoded decoded = Decode(sequence.input);
    EXPECT_EQ(decoded.result, sequence.expected) << CompressionFailureText(decoded.result);
    if (sequence.expected == 1) {
      EXPECT_EQ(decoded.length, sequence.decoded.size());
      EXPECT_TRUE(decoded.bytes == sequence.decoded) << "decoded bytes differ";
    } else {
      EXPECT_EQ(decoded.output, nullptr);
      EXPECT_EQ(decoded.length, 0u);
    }
  }
}

}  // namespace
}  // namespace RESTClient::test
