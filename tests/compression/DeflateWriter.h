// Raw deflate streams (RFC 1951) written bit by bit, for inputs that no
// compressor makes: codes, symbols and code length sequences chosen by the
// test, valid or not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RESTClient::test {

class DeflateWriter {
 public:
  // One entry of a dynamic block's code length sequence: a precode symbol
  // (0 to 15: a length; 16, 17, 18: a repeat) and its extra bits.
  struct CodeLength {
    int symbol;
    uint32_t extra = 0;
  };

  // `count` bits of `value`, least significant first (header fields, extra bits).
  void Bits(uint32_t value, int count);
  // The codeword of `symbol` in the canonical code of `lengths` (RFC 1951,
  // 3.2.2), most significant bit first.
  void Symbol(const std::vector<int>& lengths, int symbol);
  // A stored block of `bytes` (BFINAL = `last`).
  void StoredBlock(const std::string& bytes, bool last);
  // The header of a fixed-code block; then FixedSymbol and FixedDistance.
  void FixedHeader(bool last);
  void FixedSymbol(int symbol);  // 0 to 287, also the two that do not exist
  void FixedDistance(int code, uint32_t extra, int extraBits);  // 0 to 31
  // The header of a dynamic block: `lengthCodes` (HLIT + 257) and
  // `distanceCodes` (HDIST + 1), the precode lengths by symbol, then the
  // code length sequence as given (it need not fit the counts).
  void DynamicHeader(bool last, int lengthCodes, int distanceCodes, const std::vector<int>& precode,
                     const std::vector<CodeLength>& sequence);

  // The stream, its last byte padded with zero bits.
  std::string Finish();

 private:
  std::string bytes_;
  uint32_t pending_ = 0;
  int pendingBits_ = 0;
};

// The gzip member around a raw deflate stream, with the CRC-32 and ISIZE of
// `claimed` in its trailer (what the stream is said to decode to).
std::string GzipAround(const std::string& deflate, const std::string& claimed);

}  // namespace RESTClient::test
