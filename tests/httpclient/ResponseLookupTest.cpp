// Response header lookups: the header bytes are decoded when a lookup asks
// for them, so names are compared as the decoded text (UTF-8, else Latin-1)
// however long their bytes are, and every lookup of a response gives the
// same text.
#include "TransportFixture.h"

namespace RESTClient::test {
namespace {

std::u16string Absent() {
  return u"<absent " + Widen(std::to_string(kTransportHeaderNotFound)) + u">";
}

TEST_F(TransportTest, NamesBeyondAsciiAreComparedAsText) {
  ScriptedResponse response;
  response.raw =
      "HTTP/1.1 200 OK\r\n"
      "X-Caf\xC3\xA9: utf8\r\n"  // two bytes, one unit
      "X-Caf\xE9: latin1\r\n"    // not UTF-8: one byte, one unit
      "X-\xE2\x82\xAC-Sign: euro\r\n"
      "Content-Length: 0\r\n\r\n";
  server.enqueue(response);
  ASSERT_EQ(Get("/names"), 1);
  // Both spell the same text, so both answer, joined.
  EXPECT_EQ(ResponseHeader(u"X-Caf\u00e9"), u"utf8, latin1");
  EXPECT_EQ(ResponseHeader(u"x-caf\u00e9"), u"utf8, latin1");
  EXPECT_EQ(ResponseHeader(u"X-CAF\u00c9"), Absent());  // only ASCII letters ignore case
  EXPECT_EQ(ResponseHeader(u"X-Caf"), Absent());
  EXPECT_EQ(ResponseHeader(u"X-Cafe"), Absent());
  EXPECT_EQ(ResponseHeader(u"X-Caf\u00e9s"), Absent());
  EXPECT_EQ(ResponseHeader(u"X-\u20ac-sign"), u"euro");
  EXPECT_EQ(ResponseHeader(u"X-\u20ac"), Absent());
  EXPECT_EQ(ResponseHeader(u"X-\u00e2\u0082\u00ac-Sign"), Absent());  // the bytes as Latin-1
  EXPECT_EQ(ResponseBlock(),
            u"X-Caf\u00e9: utf8\r\nX-Caf\u00e9: latin1\r\nX-\u20ac-Sign: euro\r\n"
            u"Content-Length: 0");
}

TEST_F(TransportTest, NamesThatDifferOnlyInLengthOrLate) {
  ScriptedResponse response = ScriptedResponse::Text(200, "x");
  response.headers = {{"Content-Type", "text/plain"},
                      {"Content-Typ", "short"},
                      {"Content-Types", "long"},
                      {"content-type", "again"},
                      {"X", "one letter"}};
  server.enqueue(response);
  ASSERT_EQ(Get("/lengths"), 1);
  EXPECT_EQ(ResponseHeader(u"Content-Type"), u"text/plain, again");
  EXPECT_EQ(ResponseHeader(u"Content-Typ"), u"short");
  EXPECT_EQ(ResponseHeader(u"CONTENT-TYPES"), u"long");
  EXPECT_EQ(ResponseHeader(u"Content-Typf"), Absent());
  EXPECT_EQ(ResponseHeader(u"x"), u"one letter");
  EXPECT_EQ(ResponseHeader(u""), Absent());
  // Asking again gives the same text.
  EXPECT_EQ(ResponseHeader(u"content-type"), u"text/plain, again");
}

// The status text of each response, however long the one before was.
TEST_F(TransportTest, StatusTextOfEachResponse) {
  const std::string longReason(300, 'r');
  ScriptedResponse first = ScriptedResponse::Status(299);
  first.reason = longReason;
  server.enqueue(first);
  ASSERT_EQ(Get("/long"), 1);
  EXPECT_EQ(StatusText(), Widen(longReason));
  server.enqueue(ScriptedResponse::Status(404));
  ASSERT_EQ(Get("/short"), 1);
  EXPECT_EQ(StatusText(), u"Not Found");
  ScriptedResponse latin = ScriptedResponse::Status(200);
  latin.reason = "Gr\xFC\xDF";
  server.enqueue(latin);
  ASSERT_EQ(Get("/latin"), 1);
  EXPECT_EQ(StatusText(), u"Gr\u00fc\u00df");
  server.enqueue(ScriptedResponse::Status(204));
  ASSERT_EQ(Get("/none"), 1);
  EXPECT_EQ(StatusText(), u"No Content");
}

}  // namespace
}  // namespace RESTClient::test
