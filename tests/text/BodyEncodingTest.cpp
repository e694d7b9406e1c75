// Request bodies encoded into a named charset and response bodies decoded
// from one.
#include <gtest/gtest.h>

#include <string>

#include "module/request/BodyConversion.h"
#include "module/request/BodyEncoding.h"
#include "module/request/ResponseDecoding.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {

// `written` tells a missing buffer from an empty one, which `bytes` alone could not.
struct Encoded {
  int32_t status = 0;
  bool written = false;
  std::string bytes;
};

// Copies the encoded bytes out and releases the buffer, so that callers can compare live block
// counts straight afterwards.
Encoded Encode(const char16_t* charset, const char16_t* body) {
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  Encoded encoded;
  encoded.status = EncodeRequestBody(HostString(charset), body, &bytes, &length);
  if (bytes != nullptr) {
    encoded.written = true;
    // The terminator lies past the reported length, so the block must be at least length + 1
    // bytes.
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
    // A buffer comes with success alone; a failure must leave the pointer null.
    EXPECT_EQ(encoded.written, c.status == kStatusSuccess) << c.what;
    EXPECT_EQ(encoded.bytes, c.bytes) << c.what;
  }
}

TEST(EncodeRequestBody, EmptyBodyWritesNothing) {
  // A null body and an empty one count as the same: success with no buffer, so callers must not
  // take a null buffer for an error.
  for (const char16_t* body : {static_cast<const char16_t*>(nullptr), u""}) {
    const Encoded encoded = Encode(u"UTF-8", body);
    EXPECT_EQ(encoded.status, kStatusSuccess);
    EXPECT_FALSE(encoded.written);
  }
}

TEST(EncodeRequestBody, NoMemoryIsAConversionFailureAndLeaksNothing) {
  const uint64_t blocks = ShrLiveBlocks();
  // Each round makes a later allocation fail. A number beyond the allocations really made hits
  // nothing, which is why success is accepted as well as the conversion failure.
  for (uint32_t failing = 1; failing <= 6; ++failing) {
    ShrFailNthAllocation(failing);
    const Encoded encoded = Encode(u"UTF-8", u"text");
    // Turned off before the checks, so that a failure still pending cannot strike an allocation
    // outside the call under test.
    ShrFailNthAllocation(0);
    EXPECT_TRUE(encoded.status == kStatusSuccess || encoded.status == kStatusConversionFailed)
        << failing;
    // The count must return to its starting value on both outcomes: after success the helper has
    // released the output, after failure the encoder has to have freed its own blocks.
    EXPECT_EQ(ShrLiveBlocks(), blocks) << failing;
  }
}

// Both decoding helpers return this type, so their results can be compared field by field.
struct Decoded {
  int32_t status = 0;
  std::u16string text;
};

// DecodeResponseBody reports no length, so the text is read up to its first zero unit; a case with
// U+0000 inside would be cut short here.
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
  // A mark survives when the charset is UTF-8 or is detected, giving U+FEFF, while a declared
  // UTF-16 consumes it. FF FE alone under UTF-16 therefore leaves nothing, which is a failure.
  // Bodies with zero bytes are built with an explicit length, since a plain literal would end at
  // the first zero.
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

// The text that the general conversion (ConvertBody to UTF-16LE) makes of
// `bytes` in `charset`, which a body declared UTF-8 must equal.
Decoded ConvertedBody(const char16_t* charset, const std::string& bytes) {
  uint8_t* converted = nullptr;
  uint32_t length = 0;
  Decoded decoded;
  decoded.status = ConvertBody(charset, u"UTF-16LE", reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint32_t>(bytes.size()), 2, &converted, &length);
  if (converted != nullptr) {
    // The length is in bytes, two to a unit. Reading them in place as char16_t gives the right
    // text on a little-endian host, matching the UTF-16LE asked for.
    decoded.text.assign(reinterpret_cast<const char16_t*>(converted), length / 2);
    ShrRelease(converted);
  }
  return decoded;
}

// A declared UTF-8 takes a decoder of its own; it skips what is invalid and
// refuses a body cut off inside a character exactly as the general
// conversion does, also where its 16-byte ASCII blocks meet the bytes.
TEST(DecodeResponseBody, DeclaredUtf8GivesWhatTheGeneralConversionGives) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t status;
    std::u16string text;
  };
  // Forty bytes make two full 16-byte blocks and 8 bytes over, so inserted bytes can fall inside a
  // block, on its edge or in the remainder.
  const std::string ascii40(40, 'a');
  const std::u16string ascii40Text(40, u'a');
  // What decides between skipping and failing is whether the last bytes could still become a
  // character. E6 97 lacks just its third byte, so the whole body is refused and no text comes
  // back. E0 80 can begin nothing, because E0 must be followed by A0 to BF, so it is skipped and
  // "abc" remains. In E6 97 E6 97 A5 the first two bytes are dropped and the rest gives U+65E5.
  const Case cases[] = {
      {"two, three and four bytes", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", 1,
       u"\u00e9\u65e5\U0001F600"},
      {"a lone continuation byte", "a\x80z", 1, u"az"},
      {"bytes that begin nothing", "a\xC0\xC1\xF5\xFFz", 1, u"az"},
      {"an overlong form", "a\xE0\x80\xAFz", 1, u"az"},
      {"a surrogate", "a\xED\xA0\x80z", 1, u"az"},
      {"past U+10FFFF", "a\xF4\x90\x80\x80z", 1, u"az"},
      {"a sequence broken by ASCII", "a\xE6\x97z", 1, u"az"},
      {"a broken sequence, then a whole one", "\xE6\x97\xE6\x97\xA5", 1, u"\u65e5"},
      {"cut off at the end", "abc\xE6\x97", kStatusConversionFailed, u""},
      {"a four-byte beginning cut off", "abc\xF0\x9F\x98", kStatusConversionFailed, u""},
      {"an invalid byte at the end is no cut", "abc\xE0\x80", 1, u"abc"},
      {"nothing valid", "\x80\x80\xFF", kStatusConversionFailed, u""},
      {"a mark stays", "\xEF\xBB\xBFx", 1, u"\uFEFFx"},
      {"invalid inside a long ASCII run", ascii40 + "\xFF" + ascii40, 1, ascii40Text + ascii40Text},
      {"cut off after a long ASCII run", ascii40 + "\xE6", kStatusConversionFailed, u""},
      {"a long run of what is skipped", std::string(50, '\x80') + "z", 1, u"z"},
  };
  // Letter case, a missing hyphen and an //IGNORE suffix must not change the outcome.
  for (const char16_t* charset : {u"UTF-8", u"utf8", u"Utf-8//IGNORE"}) {
    for (const auto& c : cases) {
      const Decoded decoded = DecodeBody(charset, c.bytes);
      EXPECT_EQ(decoded.status, c.status) << c.what;
      EXPECT_EQ(decoded.text, c.text) << c.what;
      // The table fixes the expected values; this second comparison ties them to the general
      // conversion, so a change to one decoder alone shows up.
      const Decoded converted = ConvertedBody(charset, c.bytes);
      EXPECT_EQ(decoded.status, converted.status) << c.what;
      EXPECT_EQ(decoded.text, converted.text) << c.what;
    }
  }
  // Every place of a bad byte and of a cut-off end around the blocks.
  for (size_t at = 0; at < 40; ++at) {
    // Four of the pieces are invalid or incomplete; C3 A9 is a whole character, which checks that
    // valid text at the same places is kept.
    for (const std::string bad : {"\xFF", "\xC3", "\xE6\x97", "\xF0\x9F\x98", "\xC3\xA9"}) {
      std::string bytes = ascii40;
      bytes.insert(at, bad);
      // The first body has ASCII after the piece, the second ends with it. For E6 97 at 16 these
      // are 42 bytes, where the piece is skipped, and 18 bytes, where it is a cut-off character
      // and the body fails.
      for (const std::string& body : {bytes, bytes.substr(0, at + bad.size())}) {
        const Decoded decoded = DecodeBody(u"UTF-8", body);
        const Decoded converted = ConvertedBody(u"UTF-8", body);
        EXPECT_EQ(decoded.status, converted.status) << at << " " << body.size();
        EXPECT_EQ(decoded.text, converted.text) << at << " " << body.size();
      }
    }
  }
}

TEST(DecodeResponseBody, DeclaredUtf8WithoutMemoryFailsAndLeaksNothing) {
  const uint64_t blocks = ShrLiveBlocks();
  for (uint32_t failing = 1; failing <= 3; ++failing) {
    ShrFailNthAllocation(failing);
    const Decoded decoded = DecodeBody(u"UTF-8", "caf\xC3\xA9");
    ShrFailNthAllocation(0);
    // Success stands for the rounds in which the chosen allocation was never reached.
    EXPECT_TRUE(decoded.status == kStatusSuccess || decoded.status == kStatusConversionFailed)
        << failing;
    EXPECT_EQ(ShrLiveBlocks(), blocks) << failing;
  }
}

}  // namespace
}  // namespace RESTClient
