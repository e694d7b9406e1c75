// GET with ?charset=NAME: the same JSON in that charset, characters it
// cannot show escaped, so that decoding gives the UTF-8 document back.
#include <gtest/gtest.h>

#include <string>

#include "InProcessServer.h"

#if defined(_WIN32)
#include "CharsetCodec.h"
#else
#include <iconv.h>
#endif

namespace RESTClient::sampleserver::test {
namespace {

// The bytes in `charset` as UTF-8 by iconv (on Windows, which has none, by
// the code pages of the server's codec); nothing when they are invalid.
std::optional<std::string> Decode(const std::string& bytes, const char* charset) {
#if defined(_WIN32)
  CharsetCodec codec(charset);
  return codec.valid() ? codec.toUtf8(bytes) : std::nullopt;
#else
  const iconv_t converter = iconv_open("UTF-8", charset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* outAt = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
#endif
}

struct Variant {
  const char* asked;        // the query's spelling
  const char* contentType;  // what the answer names
  const char* decoder;      // iconv's reading of it
};

// Shift_JIS as Windows-31J reads it, 0x5C a backslash (as the WHATWG decoder does).
const Variant kVariants[] = {
    {"UTF-8", "application/json; charset=UTF-8", "UTF-8"},
    {"ISO-8859-1", "application/json; charset=ISO-8859-1", "ISO-8859-1"},
    {"iso-8859-1", "application/json; charset=ISO-8859-1", "ISO-8859-1"},
    {"Shift_JIS", "application/json; charset=Shift_JIS", "CP932"},
    {"SHIFT_JIS", "application/json; charset=Shift_JIS", "CP932"},
    {"UTF-16", "application/json; charset=UTF-16", "UTF-16"},
};

TEST(CharsetVariants, DecodeToTheUtf8Document) {
  InProcessServer server;
  // Beyond the seed: a character outside the BMP, and ones that Shift_JIS
  // tables disagree on (yen sign, overline, wave dash) or that JSON escapes.
  const Fetched added = server.send(
      "POST", "/items",
      "{\"name\":\"\xF0\x9F\x8D\xB5 \xC2\xA5 \xE2\x80\xBE \xE3\x80\x9C \\\\ \\\" ~\",\"price\":1}",
      {{"Content-Type", "application/json"}});
  ASSERT_EQ(added.status, 201) << added.body;
  for (const char* path : {"/items", "/items/1", "/items/2", "/items/3", "/items/5"}) {
    const Json expected = ParsedJson(server.get(path).body);
    ASSERT_FALSE(expected.is_discarded()) << path;
    for (const Variant& variant : kVariants) {
      const std::string shown = std::string(path) + "?charset=" + variant.asked;
      const Fetched answer = server.get(std::string(path) + "?charset=" + variant.asked);
      ASSERT_EQ(answer.status, 200) << shown;
      EXPECT_EQ(answer.header("Content-Type"), variant.contentType) << shown;
      const std::optional<std::string> decoded = Decode(answer.body, variant.decoder);
      ASSERT_TRUE(decoded) << shown;
      EXPECT_EQ(ParsedJson(*decoded), expected) << shown << "\n" << *decoded;
    }
  }
}

TEST(CharsetVariants, BytesOfEachCharset) {
  const InProcessServer server;
  struct Case {
    const char* pathAndQuery;
    std::string body;
  };
  const std::string tea = ",\"price\":24.5,\"in_stock\":true,\"tags\":[\"tea\",\"gift\"]}\n";
  const Case cases[] = {
      {"/items/1?charset=ISO-8859-1",
       "{\"id\":1,\"name\":\"Caf\xE9 cr\xE8me\",\"price\":3.2,\"in_stock\":true,"
       "\"tags\":[\"drink\",\"hot\"]}\n"},
      {"/items/3?charset=ISO-8859-1",
       "{\"id\":3,\"name\":\"\\u62b9\\u8336\\u30bb\\u30c3\\u30c8\"" + tea},
      {"/items/3?charset=Shift_JIS",
       "{\"id\":3,\"name\":\"\x96\x95\x92\x83\x83Z\x83"
       "b\x83g\"" +
           tea},
      {"/items/2?charset=Shift_JIS",
       "{\"id\":2,\"name\":\"B\\u00fccherregal\",\"price\":149.0,\"in_stock\":false,"
       "\"tags\":[\"furniture\"]}\n"},
      {"/items/4?charset=UTF-16", std::string("\xFF\xFE{\0\"\0i\0d\0\"\0:\0"
                                              "4\0,\0",
                                              18)},
  };
  for (const Case& c : cases) {
    const Fetched answer = server.get(c.pathAndQuery);
    if (std::string_view(c.pathAndQuery).ends_with("UTF-16")) {
      EXPECT_TRUE(answer.body.starts_with(c.body)) << c.pathAndQuery;
    } else {
      EXPECT_EQ(answer.body, c.body) << c.pathAndQuery;
    }
  }
  // Without escapes the Shift_JIS bytes hold no 0x5C, so that even a strict
  // JIS X 0201 reading (glibc's SHIFT_JIS) gives the same text.
  const Fetched japanese = server.get("/items/3?charset=Shift_JIS");
  EXPECT_EQ(Decode(japanese.body, "SHIFT_JIS"), server.get("/items/3").body);
}

TEST(CharsetVariants, AnUnknownCharsetIsRefusedInUtf8) {
  const InProcessServer server;
  for (const char* charset : {"EBCDIC", "UTF-7", "", "UTF-16LE"}) {
    const Fetched answer = server.get(std::string("/items?charset=") + charset);
    EXPECT_EQ(answer.status, 400) << charset;
    EXPECT_EQ(answer.header("Content-Type"), "application/json; charset=utf-8") << charset;
    EXPECT_EQ(ParsedJson(answer.body).value("error", ""), "unsupported_charset") << charset;
  }
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
