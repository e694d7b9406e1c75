// Results of the compression component (tqcompression190) other than 1, and
// its output limit. The values are negative and lie apart from the module's
// own codes (-1 to -15) and from the transport's (-100 and below), so a host
// can tell where a failure came from. Never renumber a value.
#pragma once

#include <cstdint>

namespace RESTClient {

// Anything not listed below (should not happen).
inline constexpr int32_t kCompressionFailed = -200;
// A null input or out-pointer, or SetOutputLimit(0).
inline constexpr int32_t kCompressionInvalidArgument = -201;
// Decompress was asked for a method other than kExtractorGzip (3).
inline constexpr int32_t kCompressionUnsupportedMethod = -202;
// The input is empty or does not begin with the gzip magic bytes 1F 8B.
inline constexpr int32_t kCompressionNotGzip = -203;
// The input ends inside a member: in its header, its compressed data or its
// 8-byte trailer.
inline constexpr int32_t kCompressionTruncated = -204;
// A member is malformed: a compression method other than deflate, reserved
// header flags set, a header CRC (FHCRC) that does not match, or invalid
// deflate data.
inline constexpr int32_t kCompressionCorrupt = -205;
// The CRC-32 in a member's trailer does not match the bytes it decoded to.
inline constexpr int32_t kCompressionChecksumMismatch = -206;
// The ISIZE in a member's trailer does not match the number of bytes it
// decoded to (modulo 2^32).
inline constexpr int32_t kCompressionLengthMismatch = -207;
// Bytes follow a member that do not begin another member and are not zero
// bytes up to the end (padding, which is ignored).
inline constexpr int32_t kCompressionTrailingData = -208;
// The decoded body would be larger than the output limit (SetOutputLimit).
// Decoding stops as soon as the limit is passed.
inline constexpr int32_t kCompressionTooLarge = -209;
// The component ran out of memory.
inline constexpr int32_t kCompressionOutOfMemory = -210;
// The decoded body would pass kCompressionExpansionFloor and be more than
// kCompressionMostExpansion times the size of the gzip body. Decoding stops
// as soon as that is certain.
inline constexpr int32_t kCompressionExpansionTooLarge = -211;

// Default largest decoded body, in bytes (SetOutputLimit changes it): well
// below the transport's response limit (1 GiB) times the ratio real JSON
// reaches. The component never holds more output than the limit, however
// the input was made, and only a few hundred kilobytes besides.
inline constexpr uint32_t kCompressionDefaultOutputLimit = 256u << 20;  // 256 MiB

// The expansion guard, whatever the output limit: a body may decode to
// kCompressionExpansionFloor bytes at any ratio; beyond that, to at most
// kCompressionMostExpansion times its gzip size. Real JSON rarely passes
// 20:1; a gzip of zeros reaches 1,030:1.
inline constexpr uint32_t kCompressionExpansionFloor = 64u << 20;  // 64 MiB
inline constexpr uint32_t kCompressionMostExpansion = 100;

// A host that loads the module (which never sets a limit itself) may set the
// limit of every new extractor with this environment variable: a number of
// bytes from 1 to 4294967295. Other values are ignored.
inline constexpr char kCompressionOutputLimitVariable[] = "RESTCLIENT_GZIP_OUTPUT_LIMIT";

// A short English text for a result of this component (for messages).
inline const char* CompressionFailureText(int32_t result) {
  switch (result) {
    case 1:
      return "success";
    case kCompressionFailed:
      return "decompression failed";
    case kCompressionInvalidArgument:
      return "invalid argument";
    case kCompressionUnsupportedMethod:
      return "unsupported decompression method";
    case kCompressionNotGzip:
      return "the input is not gzip data";
    case kCompressionTruncated:
      return "the gzip data is truncated";
    case kCompressionCorrupt:
      return "the gzip data is corrupt";
    case kCompressionChecksumMismatch:
      return "CRC-32 mismatch in the gzip data";
    case kCompressionLengthMismatch:
      return "length mismatch in the gzip data";
    case kCompressionTrailingData:
      return "unexpected bytes after the gzip data";
    case kCompressionTooLarge:
      return "the decoded body is larger than the output limit";
    case kCompressionOutOfMemory:
      return "out of memory";
    case kCompressionExpansionTooLarge:
      return "the decoded body is over 64 MiB and more than 100 times its gzip size";
    default:
      return nullptr;
  }
}

}  // namespace RESTClient
