// Conversion between named charsets, whole buffers in memory, in one pass.
#pragma once

#include <cstdint>

namespace RESTClient {

// The converter specification "NAME//IGNORE" must fit this many bytes with
// its NUL, so a target name may be at most 251 bytes long.
inline constexpr uint32_t kConverterSpecificationSize = 260;

// Converts `inputLength` bytes from `sourceCharset` into `targetCharset`
// (names as GNU libiconv knows them) with libiconv's "//IGNORE" rules:
// input that is invalid in the source is skipped, characters that the target
// cannot represent are left out (platform/CharsetConverter.h has the whole
// rule set). Returns 0 with `*output` set to a zero-filled block of the
// shared runtime (5 × inputLength + 1 bytes, the caller releases it) and
// `*outputLength` to the bytes produced, which may be none. Otherwise, with
// neither out-value written:
//   -1      no input, no memory, a target name longer than 251 bytes, or a
//           converter that broke down;
//   EILSEQ  a charset name that no converter answers to;
//   EINVAL  the input ends inside a character;
//   E2BIG   the output would exceed 5 × inputLength + 1 bytes.
int32_t ConvertCharset(const char* sourceCharset, const char* targetCharset, const uint8_t* input,
                       uint32_t inputLength, uint8_t** output, uint32_t* outputLength) noexcept;

}  // namespace RESTClient
