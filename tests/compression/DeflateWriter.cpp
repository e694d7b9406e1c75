/*
 * Builds deflate streams by collecting bits into bytes, lowest bit first, and can wrap the result
 * in a gzip member. Every block writer ends up in Bits, which shares the partly filled byte with
 * the next call, so blocks follow each other without alignment except where a stored block demands
 * it. The caller supplies the order: a block header, then its symbols, including the end-of-block
 * symbol 256, then Finish. Little is checked on the way, which is what lets a test write invalid
 * streams.
 */
#include "DeflateWriter.h"

#include <zlib.h>

#include <algorithm>

namespace RESTClient::test {

namespace {

constexpr int kPrecodeOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                   11, 4,  12, 3, 13, 2, 14, 1, 15};

// The canonical codeword of `symbol` among `lengths` (RFC 1951, 3.2.2):
// the first codeword of its length, plus the earlier symbols of that length.
uint32_t CanonicalCode(const std::vector<int>& lengths, int symbol) {
  const int length = lengths[static_cast<size_t>(symbol)];
  // Indexed by code length, so lengths must lie between 0 and 15.
  std::vector<uint32_t> counts(16, 0);
  for (int l : lengths) ++counts[static_cast<size_t>(l)];
  // Symbols of length 0 have no codeword; counting them would shift the first code of every
  // length.
  counts[0] = 0;
  uint32_t code = 0;
  // With the fixed code's 24 lengths of 7 and 152 of 8, the first 8-bit code is (0 + 24) << 1 = 48
  // and the first 9-bit code is (48 + 152) << 1 = 400.
  for (int l = 1; l <= length; ++l) code = (code + counts[static_cast<size_t>(l - 1)]) << 1;
  for (int s = 0; s < symbol; ++s) {
    if (lengths[static_cast<size_t>(s)] == length) ++code;
  }
  return code;
}

void AppendLittleEndian32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

void DeflateWriter::Bits(uint32_t value, int count) {
  for (int i = 0; i < count; ++i) {
    pending_ |= ((value >> i) & 1u) << pendingBits_;
    if (++pendingBits_ == 8) {
      bytes_.push_back(static_cast<char>(pending_));
      pending_ = 0;
      pendingBits_ = 0;
    }
  }
}

void DeflateWriter::Symbol(const std::vector<int>& lengths, int symbol) {
  const uint32_t code = CanonicalCode(lengths, symbol);
  // Codewords go out from their top bit, the reverse of Bits, hence one bit per call. A symbol of
  // length 0 writes nothing.
  for (int i = lengths[static_cast<size_t>(symbol)] - 1; i >= 0; --i) Bits(code >> i, 1);
}

void DeflateWriter::StoredBlock(const std::string& bytes, bool last) {
  Bits(last ? 1 : 0, 1);
  Bits(0, 2);
  // LEN must start on a byte boundary, and the payload is appended to `bytes_` directly, which is
  // only in order when no bits are pending.
  if (pendingBits_ != 0) Bits(0, 8 - pendingBits_);
  const auto length = static_cast<uint32_t>(bytes.size());
  Bits(length, 16);
  // Bits keeps the low 16 bits of the complement: a length of 13 gives 0D 00, then F2 FF.
  Bits(~length, 16);
  bytes_ += bytes;
}

void DeflateWriter::FixedHeader(bool last) {
  Bits(last ? 1 : 0, 1);
  Bits(1, 2);
}

void DeflateWriter::FixedSymbol(int symbol) {
  std::vector<int> lengths(288, 8);
  std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
  std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
  Symbol(lengths, symbol);
}

void DeflateWriter::FixedDistance(int code, uint32_t extra, int extraBits) {
  // With 32 codes of equal length, each codeword is simply the code's own number in 5 bits.
  Symbol(std::vector<int>(32, 5), code);
  Bits(extra, extraBits);
}

void DeflateWriter::DynamicHeader(bool last, int lengthCodes, int distanceCodes,
                                  const std::vector<int>& precode,
                                  const std::vector<CodeLength>& sequence) {
  Bits(last ? 1 : 0, 1);
  Bits(2, 2);
  Bits(static_cast<uint32_t>(lengthCodes - 257), 5);
  Bits(static_cast<uint32_t>(distanceCodes - 1), 5);
  int precodeCount = 19;
  // Trailing zero lengths are left out, but at least four are sent because the field stores the
  // count minus 4. If symbol 1 has a length, it sits at index 17, so 18 lengths are sent and the
  // field is 14.
  while (precodeCount > 4 && precode[static_cast<size_t>(kPrecodeOrder[precodeCount - 1])] == 0) {
    --precodeCount;
  }
  Bits(static_cast<uint32_t>(precodeCount - 4), 4);
  for (int i = 0; i < precodeCount; ++i) {
    Bits(static_cast<uint32_t>(precode[static_cast<size_t>(kPrecodeOrder[i])]), 3);
  }
  constexpr int kExtraBits[3] = {2, 3, 7};  // of the repeats 16, 17, 18
  for (const CodeLength& entry : sequence) {
    Symbol(precode, entry.symbol);
    if (entry.symbol >= 16) Bits(entry.extra, kExtraBits[entry.symbol - 16]);
  }
}

std::string DeflateWriter::Finish() {
  std::string out = bytes_;
  if (pendingBits_ != 0) out.push_back(static_cast<char>(pending_));
  return out;
}

std::string GzipAround(const std::string& deflate, const std::string& claimed) {
  // The explicit length of 10 is needed because the header contains zero bytes.
  std::string member("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
  member += deflate;
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(claimed.data()),
                          static_cast<uInt>(claimed.size()));
  AppendLittleEndian32(member, static_cast<uint32_t>(crc));
  AppendLittleEndian32(member, static_cast<uint32_t>(claimed.size()));
  return member;
}

}  // namespace RESTClient::test
