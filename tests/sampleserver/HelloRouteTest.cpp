// GET /hello: the greeting's exact bytes in each charset, the Content-Type
// that names it (or not, with declare=no), and the charsets it refuses.
#include <gtest/gtest.h>

#include <string>

#include "InProcessServer.h"
#include "JsonReply.h"

namespace RESTClient::sampleserver::test {
namespace {

// The greeting in UTF-8, byte by byte: ü, ß, こんにちは, U+1F44B.
const std::string kUtf8 =
    "Hello from the sample API! Gr\xC3\xBC\xC3\x9F"
    "e, \xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF \xF0\x9F\x91\x8B\n";
// ISO-8859-1 holds ü and ß; each other character is one '?'.
const std::string kLatin1 =
    "Hello from the sample API! Gr\xFC\xDF"
    "e, ????? ?\n";
// The last character lies beyond U+FFFF and takes two units here, the surrogates D83D DC4B, so it
// adds four bytes to the UTF-16 bodies.
const std::u16string kUtf16 =
    u"Hello from the sample API! Gr\u00fc\u00dfe, \u3053\u3093\u306b\u3061\u306f \U0001F44B\n";

// Splits each unit by shifting, not by copying memory, so the result does not depend on the byte
// order of the machine running the test. For ü (00FC) it gives 00 FC when bigEndian is set and FC
// 00 otherwise.
std::string Utf16Bytes(bool bigEndian) {
  std::string bytes;
  for (char16_t unit : kUtf16) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

TEST(HelloRoute, TheGreetingInEachCharset) {
  const InProcessServer server;
  const std::string le = Utf16Bytes(false);
  const std::string be = Utf16Bytes(true);
  struct Case {
    const char* query;
    // A charset named in the query comes back in the server's own spelling, whatever case was
    // asked for: utf-16le is declared as UTF-16LE. Without the parameter the declared name is
    // lower-case utf-8.
    const char* contentType;
    // A std::string because the UTF-16 bodies contain zero bytes, which would cut a C string
    // short.
    std::string body;
  };
  const Case cases[] = {
      {"", "text/plain; charset=utf-8", kUtf8},
      {"?charset=UTF-8", "text/plain; charset=UTF-8", kUtf8},
      {"?charset=utf-8", "text/plain; charset=UTF-8", kUtf8},
      {"?charset=iso-8859-1", "text/plain; charset=ISO-8859-1", kLatin1},
      {"?charset=UTF-16", "text/plain; charset=UTF-16", "\xFF\xFE" + le},
      {"?charset=utf-16le", "text/plain; charset=UTF-16LE", le},
      {"?charset=UTF-16BE", "text/plain; charset=UTF-16BE", be},
      {"?declare=no", "text/plain", kUtf8},
      {"?charset=UTF-16BE&declare=no", "text/plain", be},
      {"?declare=NO&charset=ISO-8859-1", "text/plain", kLatin1},
      {"?charset=UTF-16LE&declare=yes", "text/plain; charset=UTF-16LE", le},
  };
  for (const Case& c : cases) {
    const Fetched answer = server.get(std::string("/hello") + c.query);
    EXPECT_EQ(answer.status, 200) << c.query;
    EXPECT_EQ(answer.header("Content-Type"), c.contentType) << c.query;
    // The declare parameter may change only the header, so the body is compared in full for each
    // case.
    EXPECT_EQ(answer.body, c.body) << c.query;
  }
}

TEST(HelloRoute, HeadAnnouncesTheGetAnswer) {
  const InProcessServer server;
  const Fetched head = Send({"HEAD", server.url("/hello?charset=UTF-16"), {}, {}});
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(head.header("Content-Type"), "text/plain; charset=UTF-16");
  // The 2 is the byte order mark FF FE, which plain UTF-16 carries in front of the little-endian
  // bytes and which Utf16Bytes leaves out.
  EXPECT_EQ(head.header("Content-Length"), std::to_string(2 + Utf16Bytes(false).size()));
}

TEST(HelloRoute, RefusesOtherCharsetsAndMethods) {
  const InProcessServer server;
  // Shift_JIS is a variant of the items, not of the greeting.
  for (const char* charset : {"Shift_JIS", "UTF-32", "EBCDIC", ""}) {
    // The empty charset yields "?charset=", which is refused, unlike a request without the
    // parameter, which gets UTF-8.
    const Fetched answer = server.get(std::string("/hello?charset=") + charset);
    EXPECT_EQ(answer.status, 400) << charset;
    EXPECT_EQ(answer.header("Content-Type"), kJsonUtf8) << charset;
    const Json error = ParsedJson(answer.body);
    EXPECT_EQ(error.value("error", ""), "unsupported_charset") << charset;
    // The description has to name a charset that would work; finding UTF-16BE in it stands for
    // that list.
    EXPECT_NE(error.value("error_description", "").find("UTF-16BE"), std::string::npos)
        << answer.body;
  }
  for (const char* method : {"POST", "PUT", "DELETE"}) {
    const Fetched answer = server.send(method, "/hello", "");
    EXPECT_EQ(answer.status, 405) << method;
    // HEAD is listed along with GET, in line with the HEAD request that the test above expects to
    // succeed.
    EXPECT_EQ(answer.header("Allow"), "GET, HEAD") << method;
  }
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
