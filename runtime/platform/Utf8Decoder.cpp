#include "platform/Utf8Decoder.h"

#include <cstring>

namespace RESTClient::platform {
namespace {

constexpr uint64_t kHighBits = 0x8080808080808080u;

bool IsAsciiWord(const uint8_t* bytes) noexcept {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & kHighBits) == 0;
}

// Bodies are mostly ASCII: take it a block at a time, leaving the byte that
// ends the run (if any) to the caller. Returns the bytes consumed.
size_t DecodeAsciiRun(const uint8_t* bytes, size_t byteCount,
                      TextOutput<char16_t>& output) noexcept {
  size_t done = 0;
  while (byteCount - done >= 16 && IsAsciiWord(bytes + done) && IsAsciiWord(bytes + done + 8)) {
    if (!output.PutAll(bytes + done, 16)) return done;
    done += 16;
  }
  if (byteCount - done >= 8 && IsAsciiWord(bytes + done)) {
    if (!output.PutAll(bytes + done, 8)) return done;
    done += 8;
  }
  while (done < byteCount && bytes[done] < 0x80) {
    if (!output.Put(bytes[done])) return done;
    ++done;
  }
  return done;
}

// What a lead byte promises: how many continuation bytes follow and the range
// the first of them must fall in (which rules out overlong forms, surrogates
// and code points above U+10FFFF). A continuationCount of 0 marks a byte that
// cannot start a sequence.
struct LeadByte {
  uint8_t continuationCount;
  uint8_t firstLow;
  uint8_t firstHigh;
  uint8_t payloadMask;
};

constexpr LeadByte ClassifyLead(uint8_t lead) noexcept {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF, 0x1F};
  if (lead == 0xE0) return {2, 0xA0, 0xBF, 0x0F};
  if (lead == 0xED) return {2, 0x80, 0x9F, 0x0F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF, 0x0F};
  if (lead == 0xF0) return {3, 0x90, 0xBF, 0x07};
  if (lead == 0xF4) return {3, 0x80, 0x8F, 0x07};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF, 0x07};
  return {0, 0, 0, 0};
}

bool PutCodePoint(uint32_t codePoint, TextOutput<char16_t>& output) noexcept {
  if (codePoint < 0x10000) return output.Put(static_cast<char16_t>(codePoint));
  const uint32_t offset = codePoint - 0x10000;
  const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                            static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
  return output.PutAll(pair, 2);
}

// Decodes the sequence that starts with a non-ASCII byte at `bytes`; returns
// the bytes consumed (the whole sequence, or the maximal subpart replaced).
size_t DecodeSequence(const uint8_t* bytes, size_t byteCount,
                      TextOutput<char16_t>& output) noexcept {
  const LeadByte lead = ClassifyLead(bytes[0]);
  if (lead.continuationCount == 0) {
    output.Put(kReplacementCharacter);
    return 1;
  }
  uint32_t codePoint = bytes[0] & lead.payloadMask;
  size_t consumed = 1;
  for (; consumed <= lead.continuationCount; ++consumed) {
    if (consumed == byteCount) break;
    const uint8_t next = bytes[consumed];
    const uint8_t low = consumed == 1 ? lead.firstLow : 0x80;
    const uint8_t high = consumed == 1 ? lead.firstHigh : 0xBF;
    if (next < low || next > high) break;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (consumed <= lead.continuationCount) {
    output.Put(kReplacementCharacter);
    return consumed;
  }
  PutCodePoint(codePoint, output);
  return consumed;
}

}  // namespace

void DecodeUtf8(const uint8_t* bytes, size_t byteCount, TextOutput<char16_t>& output) noexcept {
  size_t position = 0;
  while (position < byteCount && !output.Failed()) {
    if (bytes[position] < 0x80) {
      position += DecodeAsciiRun(bytes + position, byteCount - position, output);
    } else {
      position += DecodeSequence(bytes + position, byteCount - position, output);
    }
  }
}

}  // namespace RESTClient::platform
