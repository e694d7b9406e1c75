// The ABI of the component: slot positions, the factory, the reserved
// slots, and the failure values. (That CreateExtractor is the only export is
// checked by exports.tqcompression190.)
#include <set>

#include "ExtractorFixture.h"
#include "restclient/TransportFailure.h"
#include "support/GzipMaker.h"
#include "support/SlotTable.h"

namespace RESTClient::test {
namespace {

TEST(ExtractorSlots, EveryOperationSitsInItsSlot) {
  // Each row pairs the index computed from a member pointer with the index expected. The expected
  // numbers run from 0 to 12 without a gap, reserved members included, so a member inserted,
  // dropped or moved in the interface shows up here as a mismatch in its row.
  const Slot slots[] = {
      {"Decompress", SlotIndex(&IExtractor::Decompress), 0},
      {"SetOutputLimit", SlotIndex(&IExtractor::SetOutputLimit), 1},
      {"Reserved2", SlotIndex(&IExtractor::Reserved2), 2},
      {"Reserved3", SlotIndex(&IExtractor::Reserved3), 3},
      {"Reserved4", SlotIndex(&IExtractor::Reserved4), 4},
      {"Reserved5", SlotIndex(&IExtractor::Reserved5), 5},
      {"Reserved6", SlotIndex(&IExtractor::Reserved6), 6},
      {"Reserved7", SlotIndex(&IExtractor::Reserved7), 7},
      {"Reserved8", SlotIndex(&IExtractor::Reserved8), 8},
      {"Reserved9", SlotIndex(&IExtractor::Reserved9), 9},
      {"FreeOutput", SlotIndex(&IExtractor::FreeOutput), 10},
      {"Reserved11", SlotIndex(&IExtractor::Reserved11), 11},
      {"ReleaseExtractor", SlotIndex(&IExtractor::ReleaseExtractor), 12},
  };
  ExpectSlots(slots);
}

class ExtractorAbiTest : public ExtractorTest {};
INSTANTIATE_FOR_BOTH_BACKENDS(ExtractorAbiTest);

// Covers slots 2 to 9 and 11, the reserved rows of the table above; each must be callable without
// arguments and answer -1.
TEST_P(ExtractorAbiTest, ReservedSlotsAnswerMinusOne) {
  EXPECT_EQ(extractor->Reserved2(), -1);
  EXPECT_EQ(extractor->Reserved3(), -1);
  EXPECT_EQ(extractor->Reserved4(), -1);
  EXPECT_EQ(extractor->Reserved5(), -1);
  EXPECT_EQ(extractor->Reserved6(), -1);
  EXPECT_EQ(extractor->Reserved7(), -1);
  EXPECT_EQ(extractor->Reserved8(), -1);
  EXPECT_EQ(extractor->Reserved9(), -1);
  EXPECT_EQ(extractor->Reserved11(), -1);
}

TEST_P(ExtractorAbiTest, FactoryMakesIndependentObjects) {
  IExtractor* second = AnotherExtractor();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, extractor);
  // A limit set on one object is not the other's.
  ASSERT_EQ(extractor->SetOutputLimit(4), 1);
  // The payload is 20 bytes, over the limit of 4 just set on `extractor`, so one gzip input
  // separates the two objects: `second` must return all 20 bytes while `extractor` must refuse.
  const std::string payload = "more than four bytes";
  const std::string gzip = Gzip(payload);
  const uint8_t* output = nullptr;
  uint32_t length = 0;
  // Called directly because Decode works on `extractor` only; here the pointer into the output of
  // `second` is needed again further down.
  EXPECT_EQ(
      second->Decompress(reinterpret_cast<const uint8_t*>(gzip.data()),
                         static_cast<uint32_t>(gzip.size()), &output, &length, kExtractorGzip),
      1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(output), length), payload);
  EXPECT_EQ(Decode(gzip).result, kCompressionTooLarge);
  // The other's output outlives this one's failure.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(output), length), payload);
}

TEST(CompressionFailureValues, HaveTextsAndStayApartFromOtherCodes) {
  const int32_t ours[] = {
      kCompressionFailed,           kCompressionInvalidArgument, kCompressionUnsupportedMethod,
      kCompressionNotGzip,          kCompressionTruncated,       kCompressionCorrupt,
      kCompressionChecksumMismatch, kCompressionLengthMismatch,  kCompressionTrailingData,
      kCompressionTooLarge,         kCompressionOutOfMemory};
  // insert() reports false in `second` when the value is already in the set, so a code listed
  // twice fails at its second occurrence, with the number in the message.
  std::set<int32_t> distinct;
  for (int32_t value : ours) {
    EXPECT_TRUE(distinct.insert(value).second) << value << " used twice";
    EXPECT_NE(CompressionFailureText(value), nullptr) << value;
    EXPECT_LE(value, -200) << "apart from the module's -1 to -15 and the transport's range";
    EXPECT_EQ(TransportFailureText(value), nullptr) << value << " is also a transport value";
  }
  // The lookup must also give null for codes that are not its own: -1, which the reserved slots
  // answer, and a transport failure. Otherwise a caller trying one text function after another
  // could get the wrong text.
  EXPECT_EQ(CompressionFailureText(-1), nullptr);
  EXPECT_EQ(CompressionFailureText(kTransportFailed), nullptr);
}

}  // namespace
}  // namespace RESTClient::test
