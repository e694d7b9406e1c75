// The output limit: bodies up to it decode, one byte more fails with
// kCompressionTooLarge, and a decompression bomb fails without the
// component ever holding much more than the limit, whatever ISIZE claims.
#include <vector>

#include "ExtractorFixture.h"
#include "support/Environment.h"
#include "support/GzipMaker.h"
#include "support/PeakGrowth.h"
#include "support/PeakMemory.h"

namespace RESTClient::test {
namespace {

constexpr uint32_t kMiB = 1u << 20;

struct LimitCase {
  std::string name;
  uint32_t limit;
  std::string input;
  int32_t expected;
};

std::vector<LimitCase> LimitCases() {
  const std::string text = TextBytes(kMiB + 1);
  const std::string exact(text, 0, kMiB);
  const std::string half(text, 0, kMiB / 2);
  return {
      {"empty body, limit 1", 1, Gzip(""), 1},
      {"1 byte, limit 1", 1, Gzip("x"), 1},
      {"2 bytes, limit 1", 1, Gzip("xy"), kCompressionTooLarge},
      {"1 MiB, limit 1 MiB", kMiB, Gzip(exact), 1},
      {"1 MiB and a byte, limit 1 MiB", kMiB, Gzip(text), kCompressionTooLarge},
      {"stored 1 MiB and a byte, limit 1 MiB", kMiB,
       Gzip(text,
            [] {
              GzipOptions stored;
              stored.level = 0;
              return stored;
            }()),
       kCompressionTooLarge},
      {"two members of half, limit 1 MiB", kMiB, Gzip(half) + Gzip(half), 1},
      {"two members and a byte, limit 1 MiB", kMiB, Gzip(half) + Gzip(half) + Gzip("x"),
       kCompressionTooLarge},
      // Zero padding after the last member decodes to nothing.
      {"two members of half and padding, limit 1 MiB", kMiB,
       Gzip(half) + Gzip(half) + std::string(4096, '\0'), 1},
      {"two members and a byte and padding, limit 1 MiB", kMiB,
       Gzip(half) + Gzip(half) + Gzip("x") + std::string(4096, '\0'), kCompressionTooLarge},
      // The buffer sized from ISIZE ends one byte short of the limit: the
      // last byte still fits, and only the trailer disagrees.
      {"1 MiB claiming a byte less, limit 1 MiB", kMiB,
       WithLittleEndian32(Gzip(exact), Gzip(exact).size() - 4, kMiB - 1),
       kCompressionLengthMismatch},
      // ISIZE is a hint only: claiming less does not get more decoded.
      {"ISIZE claims less", kMiB, WithLittleEndian32(Gzip(text), Gzip(text).size() - 4, 100),
       kCompressionTooLarge},
      // A body claiming exactly the limit but holding more.
      {"ISIZE claims the limit", kMiB, WithLittleEndian32(Gzip(text), Gzip(text).size() - 4, kMiB),
       kCompressionTooLarge},
  };
}

class ExtractorLimitTest : public ExtractorTest {
 protected:
  // Decompress without copying the output (a copy would count as held).
  int32_t DecompressOnly(const std::string& input) {
    const uint8_t* output = nullptr;
    uint32_t length = 0;
    return extractor->Decompress(reinterpret_cast<const uint8_t*>(input.data()),
                                 static_cast<uint32_t>(input.size()), &output, &length,
                                 kExtractorGzip);
  }
};
INSTANTIATE_FOR_BOTH_BACKENDS(ExtractorLimitTest);

TEST_P(ExtractorLimitTest, BodiesUpToTheLimitDecodeAndNoMore) {
  for (const LimitCase& limited : LimitCases()) {
    SCOPED_TRACE(limited.name);
    ASSERT_EQ(extractor->SetOutputLimit(limited.limit), 1);
    const Decoded decoded = Decode(limited.input);
    EXPECT_EQ(decoded.result, limited.expected) << CompressionFailureText(decoded.result);
    if (limited.expected != 1) {
      EXPECT_EQ(decoded.output, nullptr);
    }
  }
}

// Beyond 64 MiB a body may decode to at most 100 times its gzip size,
// whatever the limit; below it, or at real JSON's ratios, the limit rules.
TEST_P(ExtractorLimitTest, TheExpansionGuardHoldsWhateverTheLimit) {
  const std::string overTheFloor = GzipOfZeros(kCompressionExpansionFloor + size_t{1});
  // Each member alone is within the floor; together they pass it.
  const std::string halfTheFloor = GzipOfZeros(kCompressionExpansionFloor / 2 + size_t{1});
  const std::string twoHalves = halfTheFloor + halfTheFloor + std::string(512, '\0');
  const std::string text = TextBytes(72 * kMiB);
  const std::string textGzip = Gzip(text, [] {
    GzipOptions fast;
    fast.level = 1;
    return fast;
  }());
  ASSERT_LT(text.size() / textGzip.size(), kCompressionMostExpansion);
  struct Case {
    const char* name;
    uint32_t limit;  // 0: the default
    const std::string* input;
    int32_t expected;
  };
  const Case cases[] = {
      {"zeros a byte past the floor", 0, &overTheFloor, kCompressionExpansionTooLarge},
      {"the same, limit raised to 1 GiB", 1u << 30, &overTheFloor, kCompressionExpansionTooLarge},
      {"the same, limit of 32 MiB", 32 * kMiB, &overTheFloor, kCompressionTooLarge},
      {"two members past the floor together, and padding", 0, &twoHalves,
       kCompressionExpansionTooLarge},
      {"72 MiB of text", 0, &textGzip, 1},
      {"72 MiB of text, limit of 64 MiB", 64 * kMiB, &textGzip, kCompressionTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(extractor->SetOutputLimit(c.limit != 0 ? c.limit : kCompressionDefaultOutputLimit),
              1);
    const Decoded decoded = Decode(*c.input);
    EXPECT_EQ(decoded.result, c.expected) << CompressionFailureText(decoded.result);
    if (c.expected == 1) {
      EXPECT_TRUE(decoded.bytes == text);
    } else {
      EXPECT_EQ(decoded.output, nullptr);
    }
  }
}

// 972 KB of gzip that would decode to 1 GB: it fails once the output
// passes 100 times the input, and that is the most the component holds.
TEST_P(ExtractorLimitTest, AGigabyteOfZerosStopsAtTheExpansionGuard) {
  const std::string bomb = GzipOfZeros(1000000000);
  ASSERT_LT(bomb.size(), 1000u * 1000);
  const size_t guard = bomb.size() * kCompressionMostExpansion;
  ASSERT_LT(guard, kCompressionDefaultOutputLimit);
  constexpr size_t kAllowance = 4 * kMiB;  // decoder state, allocator slack
  int32_t result = 0;
  const size_t growth = PeakGrowthDuring([&] { result = DecompressOnly(bomb); });
  EXPECT_EQ(result, kCompressionExpansionTooLarge) << CompressionFailureText(result);
  ExpectPeakWithin(growth, guard + kAllowance);
}

TEST_P(ExtractorLimitTest, DefaultLimitIsFarAboveCommonBodies) {
  const Decoded decoded = Decode(GzipOfZeros(64u * kMiB));
  EXPECT_EQ(decoded.result, 1);
  EXPECT_EQ(decoded.length, 64u * kMiB);
}

// Hosts set the limit of new extractors through the environment, since the
// module never sets one.
TEST_P(ExtractorLimitTest, EnvironmentSetsTheLimitOfNewExtractors) {
  const std::string body = GzipOfZeros(2 * kMiB);
  struct Case {
    const char* value;
    int32_t expected;
  };
  const Case cases[] = {{"1048576", kCompressionTooLarge},
                        {"2097152", 1},
                        {"0", 1},  // ignored: the default applies
                        {"12abc", 1},
                        {"99999999999", 1},
                        {"", 1}};
  for (const auto& c : cases) {
    SetEnvironment(kCompressionOutputLimitVariable, c.value);
    IExtractor* fresh = ExtractorFactory(GetParam().path)();
    UnsetEnvironment(kCompressionOutputLimitVariable);
    ASSERT_NE(fresh, nullptr);
    const uint8_t* output = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(
        fresh->Decompress(reinterpret_cast<const uint8_t*>(body.data()),
                          static_cast<uint32_t>(body.size()), &output, &length, kExtractorGzip),
        c.expected)
        << c.value;
    fresh->ReleaseExtractor();
  }
}

// 64 MiB of zeros is about 64 KiB of gzip.
TEST_P(ExtractorLimitTest, BombFailsWithoutHoldingMoreThanTheLimit) {
  const std::string bomb = GzipOfZeros(64u * kMiB);
  ASSERT_LT(bomb.size(), 128u * 1024);
  // What the component holds besides the output (decoder state, allocator
  // slack), generously.
  constexpr size_t kAllowance = 4 * kMiB;
  struct Claim {
    const char* name;
    std::string input;
  };
  const Claim claims[] = {
      {"ISIZE true (64 MiB)", bomb},
      {"ISIZE claims 1000 bytes", WithLittleEndian32(bomb, bomb.size() - 4, 1000)},
      {"ISIZE claims the limit", WithLittleEndian32(bomb, bomb.size() - 4, kMiB)},
  };
  ASSERT_EQ(extractor->SetOutputLimit(kMiB), 1);
  for (const Claim& claim : claims) {
    SCOPED_TRACE(claim.name);
    const PeakMeasure measure;
    ASSERT_TRUE(measure.available()) << "resident memory cannot be read here";
    EXPECT_EQ(DecompressOnly(claim.input), kCompressionTooLarge);
    const size_t grown = measure.growth();
    EXPECT_LT(grown, kMiB + kAllowance) << "peak grew by " << grown << " bytes";
  }

  // The same measurement sees a body that is held: with room for it, the
  // bomb decodes and the peak grows by nearly its size (memory the process
  // already had may be reused).
  ASSERT_EQ(extractor->SetOutputLimit(128u * kMiB), 1);
  const PeakMeasure measure;
  EXPECT_EQ(DecompressOnly(bomb), 1);
  EXPECT_TRUE(measure.exact()) << "the body held set no new peak of the process";
  EXPECT_GE(measure.growth(), 48u * kMiB);
}

}  // namespace
}  // namespace RESTClient::test
