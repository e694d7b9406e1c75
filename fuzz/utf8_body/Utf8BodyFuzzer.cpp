// A response body declared UTF-8 goes to a decoder of its own, straight into
// the text; the general conversion (ConvertCharset from UTF-8 to UTF-16LE,
// with its rules of invalid input skipped and a character cut off at the
// end refused) is the reference. The input is the body's bytes. Checked for
// every input: the same status and the same text through DecodeResponseBody,
// the same status from CheckResponseBody (also for a detected encoding), and
// the same result and units from the platform layer's two conversions.
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "module/request/ResponseDecoding.h"
#include "module/text/CharsetConversion.h"
#include "platform/CharsetConverter.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"
#include "support/FuzzCheck.h"

namespace {

using namespace RESTClient;

constexpr size_t kMaxInput = 1 << 16;

struct Text {
  int32_t status = 0;
  std::u16string units;
};

// What the general conversion makes of the body, with the statuses of a
// send's decoding.
Text Reference(const uint8_t* data, uint32_t size) {
  uint8_t* converted = nullptr;
  uint32_t length = 0;
  const int32_t result = ConvertCharset("UTF-8", "UTF-16LE", data, size, &converted, &length);
  Text text{kStatusConversionFailed, {}};
  if (result == EILSEQ) text.status = kStatusInvalidCharset;
  if (result == 0 && length > 0) {
    FUZZ_CHECK(length % 2 == 0);
    for (uint32_t i = 0; i < length; i += 2) {
      text.units.push_back(static_cast<char16_t>(converted[i] | converted[i + 1] << 8));
    }
    text.status = kStatusSuccess;
  }
  ShrRelease(converted);
  return text;
}

Text Decoded(const uint8_t* data, uint32_t size) {
  char16_t* units = nullptr;
  Text text;
  text.status = DecodeResponseBody(HostString(u"UTF-8"), data, size, &units);
  if (text.status == kStatusSuccess) {
    FUZZ_CHECK(units != nullptr);
    text.units = units;  // up to its NUL, as the host reads it
  } else {
    FUZZ_CHECK(units == nullptr);
  }
  ShrRelease(units);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  const auto length = static_cast<uint32_t>(size);

  const Text expected = Reference(data, length);
  const Text decoded = Decoded(data, length);
  FUZZ_CHECK(decoded.status == expected.status);
  // The host's text ends at the first NUL unit.
  FUZZ_CHECK(decoded.units == expected.units.substr(0, expected.units.find(u'\0')));

  // A send that takes no text only checks the body: the same status, for
  // a declared UTF-8 and for detection.
  FUZZ_CHECK(CheckResponseBody(HostString(u"UTF-8"), data, length) == expected.status);
  char16_t* detected = nullptr;
  const int32_t detectedStatus = DecodeResponseBody(HostString(), data, length, &detected);
  ShrRelease(detected);
  FUZZ_CHECK(CheckResponseBody(HostString(), data, length) == detectedStatus);

  // The platform layer's two conversions, unit for unit, NULs included.
  std::vector<uint8_t> bytes(2 * size + 1);
  size_t produced = 0;
  const platform::CharsetConversion general = platform::ConvertCharsetBytes(
      "UTF-8", "UTF-16LE", data, size, bytes.data(), bytes.size(), &produced);
  std::vector<char16_t> units(size);
  size_t unitCount = 0;
  const platform::CharsetConversion direct =
      platform::ConvertUtf8ToUtf16(data, size, units.data(), &unitCount);
  FUZZ_CHECK(direct == general);
  if (direct == platform::CharsetConversion::kConverted) {
    FUZZ_CHECK(produced == 2 * unitCount);
    for (size_t i = 0; i < unitCount; ++i) {
      FUZZ_CHECK(units[i] == static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    }
  }
  return 0;
}
