// Both backends give the same verdict on deflate data that only a
// hand-made stream holds. libdeflate on its own accepts each stream of the
// first table, reading a meaning into it, while zlib refuses it; the
// trailers here carry what libdeflate makes of them, so only the deflate
// data itself can tell. The second table holds streams that zlib accepts
// although their codes are not complete; the build with libdeflate must
// accept them too, with the same bytes.
#include <string>
#include <vector>

#include "DeflateWriter.h"
#include "ExtractorFixture.h"

namespace RESTClient::test {
namespace {

using CodeLength = DeflateWriter::CodeLength;

constexpr int kLetterA = 'a';
constexpr int kEndOfBlock = 256;
constexpr int kLengthThree = 257;  // length symbol of a 3-byte match

// Precode lengths, by symbol, for the sequences below: 0, 1, 2, 17 and 18
// in a complete code.
std::vector<int> Precode() {
  std::vector<int> lengths(19, 0);
  lengths[0] = 2;
  lengths[18] = 2;
  lengths[1] = 2;
  lengths[2] = 3;
  lengths[17] = 3;
  return lengths;
}

// The code length sequence of `lengths`, runs of zeros as repeats.
std::vector<CodeLength> Sequence(const std::vector<int>& lengths) {
  std::vector<CodeLength> sequence;
  for (size_t at = 0; at < lengths.size();) {
    size_t zeros = 0;
    while (at + zeros < lengths.size() && lengths[at + zeros] == 0 && zeros < 138) ++zeros;
    if (zeros >= 11) {
      sequence.push_back({18, static_cast<uint32_t>(zeros - 11)});
    } else if (zeros >= 3) {
      sequence.push_back({17, static_cast<uint32_t>(zeros - 3)});
    } else {
      sequence.push_back({lengths[at]});
      zeros = 1;
    }
    at += zeros;
  }
  return sequence;
}

// The length code used by the dynamic blocks: 'a' (1 bit), end of block
// and a 3-byte match (2 bits each), in `count` length codes.
std::vector<int> LengthCode(int count = 258) {
  std::vector<int> lengths(static_cast<size_t>(count), 0);
  lengths[kLetterA] = 1;
  lengths[kEndOfBlock] = 2;
  lengths[kLengthThree] = 2;
  return lengths;
}

// 'a', then a 3-byte match at the distance whose codeword bits are given:
// "aaaa" when the distance is 1.
void AThenMatch(DeflateWriter& writer, const std::vector<int>& lengths, uint32_t distanceBits,
                int distanceBitCount) {
  writer.Symbol(lengths, kLetterA);
  writer.Symbol(lengths, kLengthThree);
  writer.Bits(distanceBits, distanceBitCount);
  writer.Symbol(lengths, kEndOfBlock);
}

// One dynamic block with `lengths` and `distances` (their counts in the
// header), the code length sequence written as `sequence` says, then `body`.
template <class Body>
std::string DynamicBlock(const std::vector<int>& lengths, const std::vector<int>& distances,
                         const std::vector<CodeLength>& sequence, Body body) {
  DeflateWriter writer;
  writer.DynamicHeader(true, static_cast<int>(lengths.size()), static_cast<int>(distances.size()),
                       Precode(), sequence);
  body(writer);
  return writer.Finish();
}

// The same with the code length sequence of the codes themselves.
template <class Body>
std::string DynamicBlock(const std::vector<int>& lengths, const std::vector<int>& distances,
                         Body body) {
  std::vector<int> all = lengths;
  all.insert(all.end(), distances.begin(), distances.end());
  return DynamicBlock(lengths, distances, Sequence(all), body);
}

std::string FixedBlockWithSymbol(int symbol) {
  DeflateWriter writer;
  writer.FixedHeader(true);
  writer.FixedSymbol(kLetterA);
  writer.FixedSymbol(symbol);
  writer.FixedSymbol(kEndOfBlock);
  return writer.Finish();
}

struct StreamCase {
  std::string name;
  std::string deflate;
  std::string bytes;  // what the stream decodes to, or what libdeflate reads into it
};

// Two distance codes in the header, the first of 1 bit; the second is
// given as a run of 10 zero lengths, 9 more than there are codes.
std::string RepeatPastTheLastCode() {
  std::vector<int> lengthsAndFirstDistance = LengthCode();
  lengthsAndFirstDistance.push_back(1);
  std::vector<CodeLength> sequence = Sequence(lengthsAndFirstDistance);
  sequence.push_back({17, 7});
  return DynamicBlock(LengthCode(), {1, 0}, sequence,
                      [](DeflateWriter& w) { AThenMatch(w, LengthCode(), 0, 1); });
}

// Streams that zlib refuses and libdeflate alone would accept.
std::vector<StreamCase> RefusedStreams() {
  const std::vector<int> oneDistance{1};  // a single codeword, '0'
  const std::string stored(40000, 'a');
  DeflateWriter farDistance;
  farDistance.StoredBlock(stored, false);
  farDistance.FixedHeader(true);
  farDistance.FixedSymbol(kLengthThree);
  farDistance.FixedDistance(30, 0, 13);
  farDistance.FixedSymbol(kEndOfBlock);

  std::vector<int> thirtyOneDistances(31, 0);
  thirtyOneDistances[0] = 1;
  thirtyOneDistances[30] = 1;
  const std::vector<int> onlyEnd = [] {
    std::vector<int> lengths(257, 0);
    lengths[kEndOfBlock] = 1;
    return lengths;
  }();
  return {
      {"length symbol 286 of the fixed code", FixedBlockWithSymbol(286), std::string(259, 'a')},
      {"length symbol 287 of the fixed code", FixedBlockWithSymbol(287), std::string(259, 'a')},
      {"distance code 30 of the fixed code", farDistance.Finish(), stored + "aaa"},
      {"287 length codes",
       DynamicBlock(LengthCode(287), oneDistance,
                    [](DeflateWriter& w) { AThenMatch(w, LengthCode(287), 0, 1); }),
       "aaaa"},
      {"31 distance codes",
       DynamicBlock(LengthCode(), thirtyOneDistances,
                    [](DeflateWriter& w) { AThenMatch(w, LengthCode(), 0, 1); }),
       "aaaa"},
      {"a code length repeat past the last code", RepeatPastTheLastCode(), "aaaa"},
      {"a distance from an empty distance code",
       DynamicBlock(LengthCode(), {0}, [](DeflateWriter& w) { AThenMatch(w, LengthCode(), 0, 1); }),
       "aaaa"},
      {"the unused half of a one-codeword distance code",
       DynamicBlock(LengthCode(), oneDistance,
                    [](DeflateWriter& w) { AThenMatch(w, LengthCode(), 1, 1); }),
       "aaaa"},
      {"the unused half of a one-codeword length code",
       DynamicBlock(onlyEnd, oneDistance, [](DeflateWriter& w) { w.Bits(1, 1); }), ""},
  };
}

// Streams with incomplete codes that zlib accepts.
std::vector<StreamCase> AcceptedStreams() {
  return {
      {"a one-codeword distance code, used as '0'",
       DynamicBlock(LengthCode(), {1}, [](DeflateWriter& w) { AThenMatch(w, LengthCode(), 0, 1); }),
       "aaaa"},
      {"an empty distance code, never used",
       DynamicBlock(LengthCode(), {0},
                    [](DeflateWriter& w) {
                      w.Symbol(LengthCode(), kLetterA);
                      w.Symbol(LengthCode(), kEndOfBlock);
                    }),
       "a"},
  };
}

// Length symbol 286 early (libdeflate reads a length of 258 into it), then
// `matches` matches of 258 bytes.
std::string RefusedBeforeTheLimit(int matches) {
  DeflateWriter writer;
  writer.FixedHeader(true);
  writer.FixedSymbol(kLetterA);
  writer.FixedSymbol(286);
  writer.FixedDistance(0, 0, 0);
  for (int i = 0; i < matches; ++i) {
    writer.FixedSymbol(285);  // length 258
    writer.FixedDistance(0, 0, 0);
  }
  writer.FixedSymbol(kEndOfBlock);
  return writer.Finish();
}

using ExtractorBackendAgreementTest = ExtractorTest;
INSTANTIATE_FOR_BOTH_BACKENDS(ExtractorBackendAgreementTest);

TEST_P(ExtractorBackendAgreementTest, StreamsZlibRefusesAreRefused) {
  for (const StreamCase& stream : RefusedStreams()) {
    SCOPED_TRACE(stream.name);
    const Decoded decoded = Decode(GzipAround(stream.deflate, stream.bytes));
    EXPECT_EQ(decoded.result, kCompressionCorrupt) << CompressionFailureText(decoded.result);
    EXPECT_EQ(decoded.output, nullptr);
  }
}

TEST_P(ExtractorBackendAgreementTest, IncompleteCodesZlibAcceptsDecode) {
  for (const StreamCase& stream : AcceptedStreams()) {
    SCOPED_TRACE(stream.name);
    const Decoded decoded = Decode(GzipAround(stream.deflate, stream.bytes));
    EXPECT_EQ(decoded.result, 1) << CompressionFailureText(decoded.result);
    EXPECT_EQ(decoded.bytes, stream.bytes);
  }
}

}  // namespace
}  // namespace RESTClient::test

namespace RESTClient::test {
namespace {

// Where libdeflate runs out of room, zlib still has its say: this stream is
// corrupt well before it would pass the limit.
TEST_P(ExtractorBackendAgreementTest, ACorruptStreamIsCorruptAlsoPastTheLimit) {
  ASSERT_EQ(extractor->SetOutputLimit(1024), 1);
  const std::string claimed(1 + 258 * 11, 'a');
  const Decoded decoded = Decode(GzipAround(RefusedBeforeTheLimit(10), claimed));
  EXPECT_EQ(decoded.result, kCompressionCorrupt) << CompressionFailureText(decoded.result);
}

}  // namespace
}  // namespace RESTClient::test
