// Gzip bodies through both builds of the compression component (libdeflate
// in front of zlib, and zlib alone, the backend of the Windows build) and
// through zlib's own gzip inflate. Checked for every input: the two builds
// give the same result value, and the same bytes when they decode; they
// decode exactly when zlib's inflate does (members one after the other,
// nothing after the last but zero bytes), to the same bytes; past the
// output limit they refuse with kCompressionTooLarge where zlib's inflate
// is still going.
//
// The first byte chooses how the rest becomes a body:
//   0  as it is;
//   1  raw deflate data in a gzip member whose trailer holds what zlib
//      decodes it to;
//   2  the same with what libdeflate decodes it to: where libdeflate reads
//      a meaning into data that zlib refuses, only the data can tell;
//   3  two members as in 1, split where the second byte says;
//   4  the same, then as many zero bytes as the third byte says (1 to 256).
#include <dlfcn.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "compression/CompressionFailure.h"
#include "module/components/IExtractor.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"

namespace {

using namespace RESTClient;

constexpr size_t kMaxInput = 64 * 1024;
constexpr uint32_t kOutputLimit = 1u << 20;

IExtractor* LoadExtractor(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  FUZZ_CHECK(library != nullptr);
  auto factory = reinterpret_cast<CreateExtractorFunction>(dlsym(library, "CreateExtractor"));
  FUZZ_CHECK(factory != nullptr);
  IExtractor* extractor = factory();
  FUZZ_CHECK(extractor != nullptr);
  FUZZ_CHECK(extractor->SetOutputLimit(kOutputLimit) == 1);
  return extractor;
}

struct Extractors {
  IExtractor* shipped = LoadExtractor(TQCOMPRESSION_PATH);
  IExtractor* zlibOnly = LoadExtractor(TQCOMPRESSION_ZLIB_PATH);
};

Extractors& TheExtractors() {
  static Extractors extractors;
  return extractors;
}

struct Result {
  int32_t value = 0;
  std::string bytes;
};

Result Decompress(IExtractor& extractor, std::string_view body) {
  const uint8_t* output = nullptr;
  uint32_t length = 0;
  Result result;
  result.value =
      extractor.Decompress(reinterpret_cast<const uint8_t*>(body.data()),
                           static_cast<uint32_t>(body.size()), &output, &length, kExtractorGzip);
  if (result.value == 1) {
    FUZZ_CHECK(output != nullptr);
    result.bytes.assign(reinterpret_cast<const char*>(output), length);
  } else {
    FUZZ_CHECK(output == nullptr && length == 0);
  }
  extractor.FreeOutput();
  return result;
}

// What zlib's inflate makes of the body: members one after the other, each
// with its own stream; nothing but zero bytes may follow the last one.
enum class Verdict { kDecoded, kTooLarge, kRefused };
struct Reference {
  Verdict verdict = Verdict::kRefused;
  std::string bytes;
};

Reference ZlibGzipInflate(std::string_view body) {
  Reference reference;
  z_stream zlib{};
  FUZZ_CHECK(inflateInit2(&zlib, 16 + MAX_WBITS) == Z_OK);
  zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  zlib.avail_in = static_cast<uInt>(body.size());
  static char chunk[64 * 1024];
  for (;;) {
    zlib.next_out = reinterpret_cast<Bytef*>(chunk);
    zlib.avail_out = sizeof chunk;
    const int result = inflate(&zlib, Z_NO_FLUSH);
    reference.bytes.append(chunk, sizeof chunk - zlib.avail_out);
    if (reference.bytes.size() > kOutputLimit) {
      reference.verdict = Verdict::kTooLarge;
      break;
    }
    if (result == Z_STREAM_END) {
      const auto* rest = reinterpret_cast<const char*>(zlib.next_in);
      if (std::all_of(rest, rest + zlib.avail_in, [](char byte) { return byte == 0; })) {
        reference.verdict = Verdict::kDecoded;
        break;
      }
      FUZZ_CHECK(inflateReset(&zlib) == Z_OK);
      continue;
    }
    if (result != Z_OK) break;  // Z_BUF_ERROR: cut short; or corrupt
  }
  inflateEnd(&zlib);
  return reference;
}

// Raw deflate data decoded by zlib or libdeflate, at most the limit and a
// byte; nullopt when it refuses.
// A buffer of the limit and a byte, made once.
std::string& Scratch() {
  static std::string scratch(kOutputLimit + 1, '\0');
  return scratch;
}

std::optional<std::string> ZlibRawInflate(std::string_view deflate) {
  z_stream zlib{};
  FUZZ_CHECK(inflateInit2(&zlib, -MAX_WBITS) == Z_OK);
  std::string& out = Scratch();
  zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflate.data()));
  zlib.avail_in = static_cast<uInt>(deflate.size());
  zlib.next_out = reinterpret_cast<Bytef*>(out.data());
  zlib.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&zlib, Z_FINISH);
  const size_t produced = out.size() - zlib.avail_out;
  inflateEnd(&zlib);
  if (result != Z_STREAM_END) return std::nullopt;
  return out.substr(0, produced);
}

std::optional<std::string> LibdeflateRawInflate(std::string_view deflate) {
  static libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::string& out = Scratch();
  size_t consumed = 0;
  size_t produced = 0;
  if (libdeflate_deflate_decompress_ex(decompressor, deflate.data(), deflate.size(), out.data(),
                                       out.size(), &consumed, &produced) != LIBDEFLATE_SUCCESS) {
    return std::nullopt;
  }
  return out.substr(0, produced);
}

void AppendLittleEndian32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A gzip member around `deflate`, its trailer made for `claimed`.
std::string Member(std::string_view deflate, const std::string& claimed) {
  std::string member("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
  member += deflate;
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(claimed.data()),
                          static_cast<uInt>(claimed.size()));
  AppendLittleEndian32(member, static_cast<uint32_t>(crc));
  AppendLittleEndian32(member, static_cast<uint32_t>(claimed.size()));
  return member;
}

std::string MemberDecodedBy(std::string_view deflate, bool byLibdeflate) {
  const std::optional<std::string> decoded =
      byLibdeflate ? LibdeflateRawInflate(deflate) : ZlibRawInflate(deflate);
  return Member(deflate, decoded.value_or(std::string()));
}

std::string BodyFrom(fuzz::FuzzInput& input) {
  const uint32_t form = input.choose(5);
  switch (form) {
    case 0:
      return std::string(input.rest());
    case 1:
      return MemberDecodedBy(input.rest(), false);
    case 2:
      return MemberDecodedBy(input.rest(), true);
    default: {
      const uint32_t split = input.choose(256);
      const size_t padding = form == 4 ? input.choose(256) + size_t{1} : 0;
      const std::string_view rest = input.rest();
      const std::string_view first = rest.substr(0, std::min<size_t>(split, rest.size()));
      return MemberDecodedBy(first, false) + MemberDecodedBy(rest.substr(first.size()), false) +
             std::string(padding, '\0');
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  fuzz::FuzzInput input(data, size);
  const std::string body = BodyFrom(input);

  Extractors& extractors = TheExtractors();
  const Result shipped = Decompress(*extractors.shipped, body);
  const Result zlibOnly = Decompress(*extractors.zlibOnly, body);
  FUZZ_CHECK(shipped.value == zlibOnly.value);
  FUZZ_CHECK(shipped.bytes == zlibOnly.bytes);

  const Reference reference = ZlibGzipInflate(body);
  switch (reference.verdict) {
    case Verdict::kDecoded:
      FUZZ_CHECK(shipped.value == 1);
      FUZZ_CHECK(shipped.bytes == reference.bytes);
      break;
    case Verdict::kTooLarge:
      FUZZ_CHECK(shipped.value == kCompressionTooLarge);
      break;
    case Verdict::kRefused:
      FUZZ_CHECK(shipped.value != 1 && shipped.value != kCompressionTooLarge);
      break;
  }
  return 0;
}
