// Inputs that must fail, each with the value that says why: not gzip,
// truncated anywhere, corrupt headers and data, checksums and lengths that
// disagree. A failure never leaves an output behind. What may follow the
// last member is in MemberSequenceTest.cpp.
#include <algorithm>
#include <vector>

#include "ExtractorFixture.h"
#include "FixedGzipFiles.h"
#include "support/GzipMaker.h"

namespace RESTClient::test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

struct FailingCase {
  std::string name;
  std::string input;
  int32_t expected;
};

GzipOptions AllHeaderFields() {
  GzipOptions options;
  options.name = "name.txt";
  options.comment = "a comment";
  options.extra = std::string("AB\x03\x00xyz"sv);
  options.headerCrc = true;
  return options;
}

GzipOptions Stored() {
  GzipOptions options;
  options.level = 0;
  return options;
}

// Where the trailer's fields of a single member lie.
size_t CrcAt(const std::string& member) {
  return member.size() - 8;
}
size_t IsizeAt(const std::string& member) {
  return member.size() - 4;
}

std::vector<FailingCase> NotGzipCases() {
  const std::string hello = BytesOf(kHelloWorldGzip);
  return {
      {"text", "Hello, World!", kCompressionNotGzip},
      {"one byte that is not the magic", "\x00"s, kCompressionNotGzip},
      {"second magic byte wrong", WithByte(hello, 1, 0x8C), kCompressionNotGzip},
      {"magic bytes swapped", WithByte(WithByte(hello, 0, 0x8B), 1, 0x1F), kCompressionNotGzip},
      {"zlib framing (RFC 1950)", ZlibFramed("Hello, World!"), kCompressionNotGzip},
  };
}

std::vector<FailingCase> CorruptCases() {
  const std::string hello = BytesOf(kHelloWorldGzip);
  const std::string headed = Gzip("Hello, World!", AllHeaderFields());
  // Level 0: the payload is stored as it is, so a changed payload byte is
  // still valid deflate data and only the CRC-32 can tell.
  const std::string stored = Gzip("Hello, World!", Stored());
  // FHCRC follows the comment's terminating zero.
  const size_t headerCrcAt = headed.find("a comment") + sizeof "a comment";
  return {
      {"method other than deflate", WithByte(hello, 2, 7), kCompressionCorrupt},
      {"reserved flag 0x20", WithByte(hello, 3, 0x20), kCompressionCorrupt},
      {"reserved flag 0x80", WithByte(hello, 3, 0x80), kCompressionCorrupt},
      {"header CRC wrong",
       WithByte(headed, headerCrcAt, static_cast<uint8_t>(~headed[headerCrcAt])),
       kCompressionCorrupt},
      {"header changed under its CRC", WithByte(headed, 4, 0x55), kCompressionCorrupt},
      // First deflate byte 07: last block, block type 3, which does not exist.
      {"invalid block type", WithByte(hello, 10, 0x07), kCompressionCorrupt},
      // Stored block: LEN 0D 00 must be followed by its complement F2 FF.
      {"stored length complement wrong", WithByte(stored, 13, 0xF3), kCompressionCorrupt},
      {"CRC-32 wrong", WithByte(hello, CrcAt(hello), 0xD1), kCompressionChecksumMismatch},
      {"payload byte changed", WithByte(stored, 15, 'J'), kCompressionChecksumMismatch},
      {"ISIZE one too many", WithLittleEndian32(hello, IsizeAt(hello), 14),
       kCompressionLengthMismatch},
      {"ISIZE one too few", WithLittleEndian32(hello, IsizeAt(hello), 12),
       kCompressionLengthMismatch},
      {"ISIZE claims 4 GiB", WithLittleEndian32(hello, IsizeAt(hello), 0xFFFFFFFF),
       kCompressionLengthMismatch},
      {"ISIZE claims 1 KiB", WithLittleEndian32(hello, IsizeAt(hello), 1024),
       kCompressionLengthMismatch},
  };
}

std::vector<FailingCase> SeveralMemberCases() {
  const std::string two = BytesOf(kHelloWorldTwoMembersGzip);
  const size_t second = kSecondMemberOffset;
  return {
      {"first member's CRC-32 wrong", WithByte(two, second - 8, 0), kCompressionChecksumMismatch},
      {"first member's ISIZE wrong", WithLittleEndian32(two, second - 4, 6),
       kCompressionLengthMismatch},
      {"second member's CRC-32 wrong", WithByte(two, two.size() - 8, 0),
       kCompressionChecksumMismatch},
      {"second member's ISIZE wrong", WithLittleEndian32(two, two.size() - 4, 7),
       kCompressionLengthMismatch},
      {"second member's method wrong", WithByte(two, second + 2, 0), kCompressionCorrupt},
      {"second member's data invalid", WithByte(two, second + 10, 0x07), kCompressionCorrupt},
  };
}

class ExtractorMalformedTest : public ExtractorTest {
 protected:
  void ExpectFailures(const std::vector<FailingCase>& cases) {
    for (const FailingCase& failing : cases) {
      SCOPED_TRACE(failing.name);
      const Decoded decoded = Decode(failing.input);
      EXPECT_EQ(decoded.result, failing.expected) << CompressionFailureText(decoded.result);
      if (failing.expected != 1) {
        EXPECT_EQ(decoded.output, nullptr);
        EXPECT_EQ(decoded.length, 0u);
      }
    }
  }

  // Every cut of `input` short of its end fails as truncated, except at
  // `boundaries` (ends of members), where it decodes.
  void ExpectEveryPrefixTruncated(const std::string& input, std::vector<size_t> boundaries = {}) {
    for (size_t length = 1; length < input.size(); ++length) {
      SCOPED_TRACE("first " + std::to_string(length) + " of " + std::to_string(input.size()));
      const bool boundary =
          std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
      EXPECT_EQ(Decode(std::string_view(input).substr(0, length)).result,
                boundary ? 1 : kCompressionTruncated);
    }
  }
};
INSTANTIATE_FOR_BOTH_BACKENDS(ExtractorMalformedTest);

TEST_P(ExtractorMalformedTest, NotGzip) {
  ExpectFailures(NotGzipCases());
}

TEST_P(ExtractorMalformedTest, CorruptHeadersDataAndTrailers) {
  ExpectFailures(CorruptCases());
}

TEST_P(ExtractorMalformedTest, SeveralMembers) {
  ExpectFailures(SeveralMemberCases());
}

TEST_P(ExtractorMalformedTest, EveryCutOfASmallMemberIsTruncated) {
  ExpectEveryPrefixTruncated(BytesOf(kHelloWorldGzip));
  ExpectEveryPrefixTruncated(BytesOf(kEmptyGzip));
}

TEST_P(ExtractorMalformedTest, EveryCutInsideHeaderFieldsIsTruncated) {
  ExpectEveryPrefixTruncated(Gzip("Hello, World!", AllHeaderFields()));
}

TEST_P(ExtractorMalformedTest, EveryCutOfTwoMembersIsTruncatedButTheBoundary) {
  ExpectEveryPrefixTruncated(BytesOf(kHelloWorldTwoMembersGzip), {kSecondMemberOffset});
}

TEST_P(ExtractorMalformedTest, CutsOfALargeMemberAreTruncated) {
  const std::string text = TextBytes(2u << 20);
  for (const GzipOptions& options : {GzipOptions{}, Stored()}) {
    const std::string gzip = Gzip(text, options);
    for (size_t length : {size_t{10}, size_t{11}, size_t{1000}, gzip.size() / 2, gzip.size() - 9,
                          gzip.size() - 8, gzip.size() - 4, gzip.size() - 1}) {
      SCOPED_TRACE("level " + std::to_string(options.level) + ", first " + std::to_string(length) +
                   " of " + std::to_string(gzip.size()));
      EXPECT_EQ(Decode(std::string_view(gzip).substr(0, length)).result, kCompressionTruncated);
    }
  }
}

}  // namespace
}  // namespace RESTClient::test
