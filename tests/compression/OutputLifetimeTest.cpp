// Who owns the output and for how long: the extractor, until FreeOutput,
// the next Decompress or ReleaseExtractor. (The sanitizer build turns a
// double free, a use after free or a leak here into a failure.)
#include "ExtractorFixture.h"
#include "FixedGzipFiles.h"
#include "support/GzipMaker.h"

namespace RESTClient::test {
namespace {

class ExtractorOutputTest : public ExtractorTest {};
INSTANTIATE_FOR_BOTH_BACKENDS(ExtractorOutputTest);

TEST_P(ExtractorOutputTest, FreeOutputThenDecompressAgain) {
  ASSERT_EQ(Decode(BytesOf(kHelloWorldGzip)).bytes, "Hello, World!");
  extractor->FreeOutput();
  const std::string text = TextBytes(200000);
  const Decoded again = Decode(Gzip(text));
  ASSERT_EQ(again.result, 1);
  EXPECT_TRUE(again.bytes == text);
}

TEST_P(ExtractorOutputTest, NextDecompressFreesThePreviousOutput) {
  const std::string first = TextBytes(300000);
  const std::string second = NoiseBytes(100000, 5);
  ASSERT_EQ(Decode(Gzip(first)).result, 1);
  const Decoded next = Decode(Gzip(second));
  ASSERT_EQ(next.result, 1);
  EXPECT_TRUE(next.bytes == second);
}

TEST_P(ExtractorOutputTest, OutputStaysUntilFreed) {
  const std::string text = TextBytes(100000);
  const Decoded decoded = Decode(Gzip(text));
  ASSERT_EQ(decoded.result, 1);
  // Other operations leave it alone.
  EXPECT_EQ(extractor->SetOutputLimit(10), 1);
  EXPECT_EQ(extractor->Reserved2(), -1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.output), decoded.length), text);
  extractor->FreeOutput();
}

TEST_P(ExtractorOutputTest, FailureAfterSuccessFreesAndClearsTheOutput) {
  ASSERT_EQ(Decode(BytesOf(kHelloWorldGzip)).result, 1);
  const Decoded failed = Decode("not gzip");
  EXPECT_EQ(failed.result, kCompressionNotGzip);
  EXPECT_EQ(failed.output, nullptr);
  EXPECT_EQ(failed.length, 0u);
  // A failure in the middle of a member too: the partial output goes.
  const std::string gzip = Gzip(TextBytes(500000));
  const Decoded cut = Decode(std::string_view(gzip).substr(0, gzip.size() / 2));
  EXPECT_EQ(cut.result, kCompressionTruncated);
  EXPECT_EQ(cut.output, nullptr);
  EXPECT_EQ(Decode(BytesOf(kHelloWorldGzip)).bytes, "Hello, World!");
}

TEST_P(ExtractorOutputTest, FreeOutputWithoutOutputIsHarmless) {
  extractor->FreeOutput();
  ASSERT_EQ(Decode(BytesOf(kHelloWorldGzip)).result, 1);
  extractor->FreeOutput();
  extractor->FreeOutput();
  EXPECT_EQ(Decode(BytesOf(kHelloWorldGzip)).bytes, "Hello, World!");
}

TEST_P(ExtractorOutputTest, ReleaseExtractorFreesHeldOutput) {
  IExtractor* other = ExtractorFactory(GetParam().path)();
  ASSERT_NE(other, nullptr);
  const std::string gzip = Gzip(TextBytes(1u << 20));
  const uint8_t* output = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(other->Decompress(reinterpret_cast<const uint8_t*>(gzip.data()),
                              static_cast<uint32_t>(gzip.size()), &output, &length, kExtractorGzip),
            1);
  EXPECT_EQ(length, 1u << 20);
  other->ReleaseExtractor();  // with the output still held: no leak
}

}  // namespace
}  // namespace RESTClient::test
