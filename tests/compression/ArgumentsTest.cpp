// Arguments Decompress and SetOutputLimit refuse, whatever the input holds.
#include "ExtractorFixture.h"
#include "FixedGzipFiles.h"
#include "support/GzipMaker.h"

namespace RESTClient::test {
namespace {

class ExtractorArgumentsTest : public ExtractorTest {};
INSTANTIATE_FOR_BOTH_BACKENDS(ExtractorArgumentsTest);

TEST_P(ExtractorArgumentsTest, MethodsOtherThanGzipAreRefused) {
  const std::string gzip = BytesOf(kHelloWorldGzip);
  for (int32_t method : {0, 1, 2, 4, 8, -1, -3, 0x7FFFFFFF}) {
    const Decoded decoded = Decode(gzip, method);
    EXPECT_EQ(decoded.result, kCompressionUnsupportedMethod) << "method " << method;
    EXPECT_EQ(decoded.output, nullptr) << "method " << method;
    EXPECT_EQ(decoded.length, 0u) << "method " << method;
  }
  EXPECT_EQ(Decode(gzip, kExtractorGzip).bytes, "Hello, World!");
}

TEST_P(ExtractorArgumentsTest, NullPointersAreRefused) {
  const std::string gzip = BytesOf(kHelloWorldGzip);
  const auto* input = reinterpret_cast<const uint8_t*>(gzip.data());
  const auto size = static_cast<uint32_t>(gzip.size());
  const uint8_t* output = input;
  uint32_t length = 7;

  EXPECT_EQ(extractor->Decompress(nullptr, size, &output, &length, kExtractorGzip),
            kCompressionInvalidArgument);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(length, 0u);

  output = input;
  length = 7;
  EXPECT_EQ(extractor->Decompress(nullptr, 0, &output, &length, kExtractorGzip),
            kCompressionInvalidArgument);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(length, 0u);

  length = 7;
  EXPECT_EQ(extractor->Decompress(input, size, nullptr, &length, kExtractorGzip),
            kCompressionInvalidArgument);
  EXPECT_EQ(length, 0u);

  output = input;
  EXPECT_EQ(extractor->Decompress(input, size, &output, nullptr, kExtractorGzip),
            kCompressionInvalidArgument);
  EXPECT_EQ(output, nullptr);
}

TEST_P(ExtractorArgumentsTest, EmptyInputIsNotGzip) {
  const Decoded decoded = Decode("");
  EXPECT_EQ(decoded.result, kCompressionNotGzip);
  EXPECT_EQ(decoded.output, nullptr);
  EXPECT_EQ(decoded.length, 0u);
}

TEST_P(ExtractorArgumentsTest, ZeroLimitIsRefusedAndChangesNothing) {
  ASSERT_EQ(extractor->SetOutputLimit(5), 1);
  EXPECT_EQ(extractor->SetOutputLimit(0), kCompressionInvalidArgument);
  EXPECT_EQ(Decode(BytesOf(kHelloWorldGzip)).result, kCompressionTooLarge);
  EXPECT_EQ(extractor->SetOutputLimit(13), 1);
  EXPECT_EQ(Decode(BytesOf(kHelloWorldGzip)).bytes, "Hello, World!");
}

}  // namespace
}  // namespace RESTClient::test
