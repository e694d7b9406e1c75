// Request bodies encoded into a named charset and response bodies decoded
// from one.
#include <gtest/gtest.h>

#include <string>

#include "module/request/BodyEncoding.h"
#include "module/request/ResponseDecoding.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {

struct Encoded {
  int32_t status = 0;
  bool written = false;
  std::string bytes;
};

Encoded Encode(const char16_t* charset, const char16_t* body) {
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  Encoded encoded;
  encoded.status = EncodeRequestBody(HostString(charset), body, &bytes, &length);
  if (bytes != nullptr) {
    encoded.written = true;
    EXPECT_EQ(bytes[length], 0) << "a zero byte follows the encoded bytes";
    encoded.bytes.assign(reinterpret_cast<const char*>(bytes), length);
    ShrRelease(bytes);
  }
  return encoded;
}

TEST(EncodeRequestBody, IntoTheNamedCharset) {
  struct Case {
    const char* what;
    const char16_t* charset;
    const char16_t* body;
    int32_t status;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8", u"UTF-8", u"{\"a\":\"\u00e9\"}", 1, "{\"a\":\"\xC3\xA9\"}"},
      {"Shift_JIS", u"SHIFT_JIS", u"\u65e5\u672c", 1, "\x93\xFA\x96\x7B"},
      {"characters the charset lacks are left out", u"ISO-8859-1", u"a\u65e5b", 1, "ab"},
      {"every character missing", u"ISO-8859-1", u"\u65e5\u672c", kStatusConversionFailed, ""},
      {"parameters after the charset", u"UTF-8; FORMAT=FLOWED", u"a", kStatusInvalidCharset, ""},
      {"a quoted charset", u"\"UTF-8\"", u"a", kStatusInvalidCharset, ""},
      {"a charset name with a blank", u"UTF-8 ", u"a", kStatusInvalidCharset, ""},
      {"an unpaired surrogate is skipped", u"UTF-8",
       u"a\xD800"
       u"b",
       kStatusSuccess, "ab"},
      {"a body ending inside a surrogate pair", u"UTF-8", u"a\xD800", kStatusConversionFailed, ""},
  };
  for (const auto& c : cases) {
    const Encoded encoded = Encode(c.charset, c.body);
    EXPECT_EQ(encoded.status, c.status) << c.what;
    EXPECT_EQ(encoded.written, c.status == kStatusSuccess) << c.what;
    EXPECT_EQ(encoded.bytes, c.bytes) << c.what;
  }
}

TEST(EncodeRequestBody, EmptyBodyWritesNothing) {
  for (const char16_t* body : {static_cast<const char16_t*>(nullptr), u""}) {
    const Encoded encoded = Encode(u"UTF-8", body);
    EXPECT_EQ(encoded.status, kStatusSuccess);
    EXPECT_FALSE(encoded.written);
  }
}

TEST(EncodeRequestBody, NoMemoryIsAConversionFailureAndLeaksNothing) {
  const uint64_t blocks = ShrLiveBlocks();
  for (uint32_t failing = 1; failing <= 6; ++failing) {
    ShrFailNthAllocation(failing);
    const Encoded encoded = Encode(u"UTF-8", u"text");
    ShrFailNthAllocation(0);
    EXPECT_TRUE(encoded.status == kStatusSuccess || encoded.status == kStatusConversionFailed)
        << failing;
    EXPECT_EQ(ShrLiveBlocks(), blocks) << failing;
  }
}

struct Decoded {
  int32_t status = 0;
  std::u16string text;
};

Decoded DecodeBody(const char16_t* charset, const std::string& bytes) {
  char16_t* text = nullptr;
  Decoded decoded;
  decoded.status =
      DecodeResponseBody(HostString(charset), reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<uint32_t>(bytes.size()), &text);
  if (text != nullptr) {
    decoded.text = text;
    ShrRelease(text);
  }
  return decoded;
}

TEST(DecodeResponseBody, FromTheNamedCharsetOrByDetection) {
  struct Case {
    const char* what;
    const char16_t* charset;
    std::string bytes;
    int32_t status;
    std::u16string text;
  };
  const Case cases[] = {
      {"Latin-1", u"ISO-8859-1", "caf\xE9", 1, u"caf\u00e9"},
      {"Shift_JIS", u"SHIFT_JIS", "\x93\xFA\x96\x7B", 1, u"\u65e5\u672c"},
      {"a mark in the body stays", u"UTF-8",
       "\xEF\xBB\xBF"
       "a",
       1, u"\uFEFFa"},
      {"no charset: detected UTF-16LE", u"", std::string("\xFF\xFEh\0", 4), 1, u"\uFEFFh"},
      {"no charset: UTF-8", u"", "caf\xC3\xA9", 1, u"caf\u00e9"},
      {"unknown charset", u"NO-SUCH-CHARSET", "a", kStatusInvalidCharset, u""},
      {"an invalid byte is skipped", u"UTF-8", "a\xFF", 1, u"a"},
      {"UTF-16 without a mark is big-endian", u"UTF-16", std::string("\0h\0i", 4), 1, u"hi"},
      {"nothing produced", u"UTF-16", "\xFF\xFE", kStatusConversionFailed, u""},
  };
  for (const auto& c : cases) {
    const Decoded decoded = DecodeBody(c.charset, c.bytes);
    EXPECT_EQ(decoded.status, c.status) << c.what;
    EXPECT_EQ(decoded.text, c.text) << c.what;
  }
}

}  // namespace
}  // namespace RESTClient
