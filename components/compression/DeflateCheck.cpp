#include "DeflateCheck.h"

#include <bit>
#include <cstring>

namespace RESTClient::compression {

namespace {

constexpr unsigned kLongestCode = 15;
constexpr int kLargestAlphabet = 288;  // the fixed length code
// zlib's bounds on the codes of a dynamic block; symbols 286 and 287 of the
// length code and 30 and 31 of the distance code do not exist.
constexpr int kLengthSymbols = 286;
constexpr int kDistanceSymbols = 30;
constexpr int kPrecodeSymbols = 19;
constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthSymbol = 257;

constexpr uint8_t kPrecodeOrder[kPrecodeSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                    11, 4,  12, 3, 13, 2, 14, 1, 15};
constexpr uint16_t kLengthBase[kLengthSymbols - kFirstLengthSymbol] = {
    3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[kLengthSymbols - kFirstLengthSymbol] = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[kDistanceSymbols] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[kDistanceSymbols] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                      4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                      9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// What one codeword means, packed so that the walk needs one lookup per
// codeword: the bits to drop (the codeword and its extra bits), where the
// extra bits begin, how many there are, and the base value they add to.
class Entry {
 public:
  enum Kind : uint32_t {
    kLiteral = 1u << 14,  // bytes (value: how many, 1 or 2); also every precode symbol
                          // (value: the symbol)
    kLength = 1u << 15,   // a length, or a distance
    kOther = 1u << 16,    // end of block, a symbol that does not exist, or a long codeword
  };
  // Values of kOther entries.
  static constexpr uint32_t kEnd = 0;
  static constexpr uint32_t kInvalid = 1;
  static constexpr uint32_t kLong = 2;

  static constexpr uint32_t Make(Kind kind, unsigned codeLength, unsigned extraBits,
                                 uint32_t value) {
    return value << 17 | kind | extraBits << 10 | codeLength << 6 | (codeLength + extraBits);
  }
  // The bits to drop are the low 6 bits, so that a shift can take the
  // entry as it is.
  static unsigned DropBits(uint32_t entry) { return entry & 63; }
  static uint32_t Value(uint32_t entry) { return entry >> 17; }
  // The value with its extra bits, from the bits as they were before the
  // entry's bits were dropped.
  static uint32_t ValueWithExtra(uint32_t entry, uint64_t bits) {
    const unsigned codeLength = (entry >> 6) & 15;
    const unsigned extraBits = (entry >> 10) & 15;
    return Value(entry) +
           static_cast<uint32_t>((bits >> codeLength) & ((uint64_t{1} << extraBits) - 1));
  }
  // Two literal entries as one: both codewords within `tableBits`.
  static uint32_t Pair(uint32_t first, uint32_t second) {
    return Make(kLiteral, DropBits(first) + DropBits(second), 0, 2);
  }
};

// The meaning of each symbol of one of deflate's three alphabets.
enum class Alphabet { kPrecode, kLengths, kDistances };

uint32_t EntryFor(Alphabet alphabet, int symbol, unsigned codeLength) {
  switch (alphabet) {
    case Alphabet::kPrecode:
      return Entry::Make(Entry::kLiteral, codeLength, 0, static_cast<uint32_t>(symbol));
    case Alphabet::kLengths:
      if (symbol < kEndOfBlock) return Entry::Make(Entry::kLiteral, codeLength, 0, 1);
      if (symbol == kEndOfBlock) return Entry::Make(Entry::kOther, codeLength, 0, Entry::kEnd);
      if (symbol >= kLengthSymbols)
        return Entry::Make(Entry::kOther, codeLength, 0, Entry::kInvalid);
      return Entry::Make(Entry::kLength, codeLength, kLengthExtra[symbol - kFirstLengthSymbol],
                         kLengthBase[symbol - kFirstLengthSymbol]);
    case Alphabet::kDistances:
      if (symbol >= kDistanceSymbols) {
        return Entry::Make(Entry::kOther, codeLength, 0, Entry::kInvalid);
      }
      return Entry::Make(Entry::kLength, codeLength, kDistanceExtra[symbol], kDistanceBase[symbol]);
  }
  return 0;
}

// Least-significant bit first, as deflate packs its bits. Past the end of
// the input it reads zero bits, so that a lookahead near the end needs no
// test; whether real bits ran out is told by Overrun().
class BitReader {
 public:
  // The buffer itself, for loops that keep it in registers (Save, Restore).
  struct State {
    size_t at;  // next byte to load; may pass the end by the zero padding
    uint64_t bits;
    unsigned count;
    void Drop(unsigned dropped) noexcept {
      bits >>= dropped;
      count -= dropped;
    }
  };

  BitReader(const uint8_t* input, size_t size) noexcept
      : input_(input), size_(size), wordsEnd_(size >= 8 ? size - 7 : 0) {}

  State Save() const noexcept { return state_; }
  void Restore(const State& state) noexcept { state_ = state; }

  // At least 56 bits held afterwards. False once bits past the end of the
  // input have been used.
  bool Refill(State& state) const noexcept {
    if (state.at < wordsEnd_) [[likely]] {
      state.bits |= LoadLittleEndian64(input_ + state.at) << state.count;
      state.at += (63 - state.count) >> 3;
      state.count |= 56;
      return true;
    }
    while (state.count < 56) {
      const uint64_t byte = state.at < size_ ? input_[state.at] : 0;
      state.bits |= byte << state.count;
      state.count += 8;
      ++state.at;
    }
    return !Overrun(state);
  }
  bool Refill() noexcept { return Refill(state_); }

  uint64_t Peek() const noexcept { return state_.bits; }
  void Drop(unsigned count) noexcept { state_.Drop(count); }
  // The next `count` bits (at most 32) as a number.
  uint32_t Take(unsigned count) noexcept {
    const auto value = static_cast<uint32_t>(state_.bits & ((uint64_t{1} << count) - 1));
    Drop(count);
    return value;
  }

  // Skips to the next byte boundary; the offset of that byte in the input.
  size_t AlignToByte() noexcept {
    Drop(state_.count & 7);
    return state_.at - state_.count / 8;
  }
  // Goes on reading at byte `offset`.
  void MoveTo(size_t offset) noexcept { state_ = State{offset, 0, 0}; }

  // Input bytes up to the one that holds the last bit used.
  size_t ConsumedBytes() const noexcept { return static_cast<size_t>((UsedBits(state_) + 7) / 8); }
  bool Overrun() const noexcept { return Overrun(state_); }

 private:
  static uint64_t LoadLittleEndian64(const uint8_t* at) noexcept {
    uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, at, sizeof value);
    } else {
      for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
    }
    return value;
  }
  static uint64_t UsedBits(const State& state) noexcept {
    return uint64_t{state.at} * 8 - state.count;
  }
  bool Overrun(const State& state) const noexcept { return UsedBits(state) > uint64_t{size_} * 8; }

  const uint8_t* input_;
  size_t size_;
  size_t wordsEnd_;  // below it, 8 bytes can be loaded at once
  State state_{0, 0, 0};
};

// A canonical Huffman code (RFC 1951, 3.2.2) that must be complete: every
// string of bits begins exactly one codeword, so every lookup finds one.
// Codewords up to kFastBits long are found with one lookup.
template <unsigned kFastBits>
class HuffmanCode {
 public:
  // False unless `lengths` (0: the symbol is not used) make a complete code.
  bool Build(const uint8_t* lengths, int symbols, Alphabet alphabet) noexcept {
    alphabet_ = alphabet;
    uint16_t counts[kLongestCode + 1] = {};
    for (int symbol = 0; symbol < symbols; ++symbol) ++counts[lengths[symbol]];
    counts[0] = 0;
    int32_t left = 1;  // codewords of the current length still free
    for (unsigned length = 1; length <= kLongestCode; ++length) {
      left = left * 2 - counts[length];
      if (left < 0) return false;  // over-subscribed
    }
    if (left != 0) return false;  // incomplete, or empty
    std::memcpy(counts_, counts, sizeof counts_);

    uint16_t next[kLongestCode + 1] = {};
    for (unsigned length = 1; length < kLongestCode; ++length) {
      next[length + 1] = static_cast<uint16_t>(next[length] + counts[length]);
    }
    for (int symbol = 0; symbol < symbols; ++symbol) {
      if (lengths[symbol] != 0) sorted_[next[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
    }

    // Slots of codewords longer than kFastBits keep this.
    const uint32_t longEntry = Entry::Make(Entry::kOther, 0, 0, Entry::kLong);
    for (uint32_t& slot : fast_) slot = longEntry;
    uint32_t code = 0;
    int index = 0;
    for (unsigned length = 1; length <= kFastBits; ++length, code <<= 1) {
      for (int k = 0; k < counts[length]; ++k, ++code) {
        const uint32_t entry = EntryFor(alphabet, sorted_[index++], length);
        for (size_t slot = Reversed(code, length); slot < kFastSize; slot += size_t{1} << length) {
          fast_[slot] = entry;
        }
      }
    }
    if (alphabet == Alphabet::kLengths) PairLiterals();
    return true;
  }

  // The entry of the codeword at the start of `bits`, which hold 15 bits or
  // more.
  uint32_t Lookup(uint64_t bits) const noexcept {
    const uint32_t entry = fast_[bits & (kFastSize - 1)];
    return entry == Entry::Make(Entry::kOther, 0, 0, Entry::kLong) ? LookupLong(bits) : entry;
  }
  // Only the table; a kOther entry of value kLong needs Lookup.
  uint32_t LookupFast(uint64_t bits) const noexcept { return fast_[bits & (kFastSize - 1)]; }

 private:
  static constexpr size_t kFastSize = size_t{1} << kFastBits;

  static size_t Reversed(uint32_t code, unsigned length) noexcept {
    size_t reversed = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1) reversed = reversed << 1 | (code & 1);
    return reversed;
  }

  // Makes each slot whose bits begin with two literal codewords take both:
  // text is mostly literals, and each lookup waits for the one before.
  // Downwards, so that the second codeword's slot (a lower one) still holds
  // its single entry when it is read.
  void PairLiterals() noexcept {
    for (size_t slot = kFastSize; slot-- > 0;) {
      const uint32_t first = fast_[slot];
      if (!(first & Entry::kLiteral)) continue;
      const unsigned used = Entry::DropBits(first);
      const uint32_t second = fast_[slot >> used];
      if ((second & Entry::kLiteral) && Entry::DropBits(second) <= kFastBits - used) {
        fast_[slot] = Entry::Pair(first, second);
      }
    }
  }

  // A codeword longer than kFastBits, one bit at a time.
  uint32_t LookupLong(uint64_t bits) const noexcept {
    int32_t code = 0;
    int32_t first = 0;  // the first codeword of the current length
    int32_t index = 0;  // its place in sorted_
    for (unsigned length = 1; length <= kLongestCode; ++length, bits >>= 1) {
      code |= static_cast<int32_t>(bits & 1);
      const int32_t count = counts_[length];
      if (code - first < count) return EntryFor(alphabet_, sorted_[index + code - first], length);
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return Entry::Make(Entry::kOther, 0, 0, Entry::kInvalid);  // not reached: the code is complete
  }

  uint32_t fast_[kFastSize];
  uint16_t counts_[kLongestCode + 1];
  uint16_t sorted_[kLargestAlphabet];  // by length, then by symbol
  Alphabet alphabet_ = Alphabet::kPrecode;
};

struct BlockCodes {
  HuffmanCode<11> lengths;
  HuffmanCode<10> distances;
};

bool BuildFixedCodes(BlockCodes& codes) noexcept {
  uint8_t lengths[kLargestAlphabet];
  std::memset(lengths, 8, 144);
  std::memset(lengths + 144, 9, 112);
  std::memset(lengths + 256, 7, 24);
  std::memset(lengths + 280, 8, 8);
  uint8_t distances[32];
  std::memset(distances, 5, sizeof distances);
  return codes.lengths.Build(lengths, kLargestAlphabet, Alphabet::kLengths) &&
         codes.distances.Build(distances, 32, Alphabet::kDistances);
}

// The header of a dynamic block, as zlib reads it.
bool ReadDynamicCodes(BitReader& reader, BlockCodes& codes) noexcept {
  if (!reader.Refill()) return false;
  const int lengthCount = kFirstLengthSymbol + static_cast<int>(reader.Take(5));
  const int distanceCount = 1 + static_cast<int>(reader.Take(5));
  const int precodeCount = 4 + static_cast<int>(reader.Take(4));
  if (lengthCount > kLengthSymbols || distanceCount > kDistanceSymbols) return false;

  uint8_t precodeLengths[kPrecodeSymbols] = {};
  for (int i = 0; i < precodeCount; ++i) {
    if (!reader.Refill()) return false;
    precodeLengths[kPrecodeOrder[i]] = static_cast<uint8_t>(reader.Take(3));
  }
  HuffmanCode<7> precode;  // precode codewords have at most 7 bits
  if (!precode.Build(precodeLengths, kPrecodeSymbols, Alphabet::kPrecode)) return false;

  uint8_t lengths[kLengthSymbols + kDistanceSymbols];
  const int total = lengthCount + distanceCount;
  for (int have = 0; have < total;) {
    if (!reader.Refill()) return false;
    const uint32_t entry = precode.LookupFast(reader.Peek());
    reader.Drop(Entry::DropBits(entry));
    const uint32_t symbol = Entry::Value(entry);
    if (symbol < 16) {
      lengths[have++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t repeated = 0;
    int copies = 0;
    if (symbol == 16) {
      if (have == 0) return false;
      repeated = lengths[have - 1];
      copies = 3 + static_cast<int>(reader.Take(2));
    } else if (symbol == 17) {
      copies = 3 + static_cast<int>(reader.Take(3));
    } else {
      copies = 11 + static_cast<int>(reader.Take(7));
    }
    if (copies > total - have) return false;
    std::memset(lengths + have, repeated, static_cast<size_t>(copies));
    have += copies;
  }
  if (lengths[kEndOfBlock] == 0) return false;
  return codes.lengths.Build(lengths, lengthCount, Alphabet::kLengths) &&
         codes.distances.Build(lengths + lengthCount, distanceCount, Alphabet::kDistances);
}

// The codewords of one Huffman-coded block, up to its end-of-block code.
// This runs over every compressed byte: the bit buffer lives in locals,
// literals (the common case) are taken up to three lookups per refill
// (a lookup may find two), and the entry found last stays in hand across a
// refill.
bool WalkCodedBlock(BitReader& reader, const BlockCodes& codes, uint64_t& decoded) noexcept {
  BitReader::State state = reader.Save();
  uint64_t count = decoded;
  bool ended = false;
  for (;;) {
    // 56 bits: three literals, or a length and a distance with their extra
    // bits (15 + 5 + 15 + 13).
    if (!reader.Refill(state)) break;
    uint32_t entry = codes.lengths.LookupFast(state.bits);
    if (entry & Entry::kLiteral) {
      state.Drop(Entry::DropBits(entry));
      count += Entry::Value(entry);
      entry = codes.lengths.LookupFast(state.bits);
      if (entry & Entry::kLiteral) {
        state.Drop(Entry::DropBits(entry));
        count += Entry::Value(entry);
        entry = codes.lengths.LookupFast(state.bits);
        if (entry & Entry::kLiteral) {
          state.Drop(Entry::DropBits(entry));
          count += Entry::Value(entry);
          continue;
        }
      }
      // The entry found stays valid: a refill only adds bits above.
      if (!reader.Refill(state)) break;
    }
    if (entry & Entry::kOther) {
      if (Entry::Value(entry) == Entry::kLong) entry = codes.lengths.Lookup(state.bits);
      if (entry & Entry::kLiteral) {
        state.Drop(Entry::DropBits(entry));
        count += Entry::Value(entry);
        continue;
      }
      if (entry & Entry::kOther) {
        state.Drop(Entry::DropBits(entry));
        ended = Entry::Value(entry) == Entry::kEnd;
        break;
      }
    }
    const uint32_t length = Entry::ValueWithExtra(entry, state.bits);
    state.Drop(Entry::DropBits(entry));
    uint32_t distanceEntry = codes.distances.LookupFast(state.bits);
    if (distanceEntry & Entry::kOther) {
      if (Entry::Value(distanceEntry) != Entry::kLong) break;  // distance codes 30 and 31
      distanceEntry = codes.distances.Lookup(state.bits);
      if (distanceEntry & Entry::kOther) break;
    }
    const uint32_t distance = Entry::ValueWithExtra(distanceEntry, state.bits);
    state.Drop(Entry::DropBits(distanceEntry));
    if (distance > count) break;  // before the start of the stream
    count += length;
  }
  reader.Restore(state);
  decoded = count;
  return ended;
}

bool SkipStoredBlock(BitReader& reader, const uint8_t* input, size_t size,
                     uint64_t& decoded) noexcept {
  size_t at = reader.AlignToByte();
  if (at > size || size - at < 4) return false;
  const uint32_t length = uint32_t{input[at]} | uint32_t{input[at + 1]} << 8;
  const uint32_t complement = uint32_t{input[at + 2]} | uint32_t{input[at + 3]} << 8;
  if (length != (~complement & 0xFFFF)) return false;
  at += 4;
  if (size - at < length) return false;
  reader.MoveTo(at + length);
  decoded += length;
  return true;
}

}  // namespace

bool ZlibWouldAccept(const uint8_t* input, size_t size, CheckedStream& stream) noexcept {
  BitReader reader(input, size);
  BlockCodes codes;
  uint64_t decoded = 0;
  for (bool last = false; !last;) {
    if (!reader.Refill()) return false;
    last = reader.Take(1) == 1;
    switch (reader.Take(2)) {
      case 0:
        if (!SkipStoredBlock(reader, input, size, decoded)) return false;
        break;
      case 1:
        if (!BuildFixedCodes(codes) || !WalkCodedBlock(reader, codes, decoded)) return false;
        break;
      case 2:
        if (!ReadDynamicCodes(reader, codes) || !WalkCodedBlock(reader, codes, decoded)) {
          return false;
        }
        break;
      default:
        return false;
    }
  }
  if (reader.Overrun()) return false;
  stream.consumed = reader.ConsumedBytes();
  stream.decoded = decoded;
  return true;
}

}  // namespace RESTClient::compression
