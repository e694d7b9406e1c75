// The real module with the real transport component against the loopback
// server: what a host sets through IRestClient is what goes on the wire.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"
#include "restclient/TransportFailure.h"
#include "restclient/TransportOptions.h"
#include "support/LoopbackServer.h"
#include "support/SentHeaderLines.h"
#include "support/WideText.h"

namespace RESTClient {
namespace {

using test::HeaderField;
using test::LoopbackServer;
using test::ScriptedResponse;

// The result is a temporary string; a c_str() taken from it inside a call's argument list stays
// valid until that call returns.
std::u16string Utf16(const std::string& ascii) {
  return test::FromAscii(ascii);
}

// GoogleTest builds a new fixture object per test, so headers set and requests recorded in one
// test do not reach the next.
class ModuleOverHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    client = CreateRestClient();
    ASSERT_NE(client, nullptr);
    // A client whose transport could not load is still non-null but answers kStatusFailed here, so
    // this harmless call tells the two apart before a test relies on the wire.
    ASSERT_EQ(client->ClearRequestHeaders(), kStatusSuccess) << "the real transport did not load";
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when the client may be null. Destroying
    // it here comes before the server member goes.
    if (client != nullptr) client->Destroy();
  }

  // Returns the outcome of the exchange, not the HTTP status: a 404 reply still gives
  // kStatusSuccess. The null last argument sends without a token request.
  int32_t Get(const std::string& path = "/") {
    return client->AuthorizedSendNoBody(u"GET", Utf16(server.url(path)).c_str(), nullptr);
  }

  int32_t Set(const char16_t* name, const char16_t* value, int32_t replace) {
    return client->SetRequestHeader(WideString(name), WideString(value), replace);
  }

  // The header lines the host set, as the server received them.
  std::vector<HeaderField> HostHeaders() const { return LinesBesidesTheTransports(server.last()); }

  LoopbackServer server;
  IRestClient* client = nullptr;
};

TEST_F(ModuleOverHttp, HeadersArriveInOrderWithReplacements) {
  ASSERT_EQ(Set(u"Accept", u"text/plain", 0), kStatusSuccess);
  ASSERT_EQ(Set(u"Accept-Encoding", u"identity", 0), kStatusSuccess);
  ASSERT_EQ(Set(u"X-Note", u"Accept", 0), kStatusSuccess);
  ASSERT_EQ(Set(u"X-Empty", u"", 0), kStatusSuccess);
  ASSERT_EQ(client->SetBearerToken(u"first"), kStatusSuccess);
  // With replace set, the name matches whatever its case: the old Accept line leaves the front and
  // the new one joins the end under its own spelling. Accept-Encoding and the value of X-Note must
  // not count as matches. Outer blanks are trimmed, while the one after the semicolon stays.
  ASSERT_EQ(Set(u"accept", u"  application/json; q=1 ", 1), kStatusSuccess);
  ASSERT_EQ(client->SetBearerToken(u"second"), kStatusSuccess);
  ASSERT_EQ(Get(), kStatusSuccess);

  const std::vector<HeaderField> expected{{"Accept-Encoding", "identity"},
                                          {"X-Note", "Accept"},
                                          {"X-Empty", ""},
                                          {"accept", "application/json; q=1"},
                                          {"Authorization", "Bearer second"}};
  EXPECT_EQ(HostHeaders(), expected);
  // Reading back joins the lines with CRLF, puts none after the last, and writes an empty value
  // with no blank after its colon.
  EXPECT_EQ(client->GetRequestHeaders(),
            u"Accept-Encoding: identity\r\nX-Note: Accept\r\nX-Empty:\r\n"
            u"accept: application/json; q=1\r\nAuthorization: Bearer second");

  // Removing the token takes its line out of the next request.
  ASSERT_EQ(client->SetBearerToken(nullptr), kStatusSuccess);
  ASSERT_EQ(Get(), kStatusSuccess);
  EXPECT_FALSE(server.last().header("Authorization").has_value());
}

TEST_F(ModuleOverHttp, HeaderInjectionIsRefusedAndChangesNothing) {
  ASSERT_EQ(Set(u"X-Safe", u"1", 0), kStatusSuccess);
  EXPECT_EQ(Set(u"X-Evil", u"a\r\nX-Injected: 1", 0), kTransportInvalidHeader);
  // A lone line feed is refused like a CRLF pair, and the failed replacement must leave the old
  // value 1 in place.
  EXPECT_EQ(Set(u"X-Safe", u"2\nX-Injected: 1", 1), kTransportInvalidHeader);
  EXPECT_EQ(Set(u"Bad Name", u"1", 0), kTransportInvalidHeader);
  // The first line of this block is well formed but the second has no colon. The block is refused
  // as a whole, so X-A must not show up in the request below.
  EXPECT_EQ(client->SetRequestHeaders(WideString(u"X-A: 1\r\nX-Injected\r\n")),
            kTransportInvalidHeader);
  EXPECT_EQ(client->SetBearerToken(u"abc\r\nX-Injected: 1"), kStatusFailed);
  ASSERT_EQ(Get(), kStatusSuccess);
  // "Accept: */*" is the transport's default while the host sets none.
  EXPECT_EQ(HostHeaders(), (std::vector<HeaderField>{{"Accept", "*/*"}, {"X-Safe", "1"}}));
}

TEST_F(ModuleOverHttp, TextBodiesArriveInEachEncoding) {
  // U+00E9, U+20AC and U+1F600 (a surrogate pair) after an A.
  const char16_t text[] = u"A\u00e9\u20ac\U0001F600";
  struct Case {
    int32_t encoding;
    std::string bytes;
  };
  // The ANSI code page (Windows-1252 here: the C locale of this test
  // process on Linux, Wine's default on Windows), '?' where it has no
  // letter: once for the pair on Linux, where the platform layer reads
  // characters; once for each of its halves from Windows' own conversion.
#if defined(_WIN32)
  const std::string ansi("A\xE9\x80??");
#else
  const std::string ansi("A\xE9\x80?");
#endif
  // The UTF-16 strings pass their length because they hold zero bytes, at which a plain literal
  // would end. Five code units of two bytes make 10; the pair D83D DE00 becomes 3D D8 00 DE in
  // little-endian order.
  const Case cases[] = {
      {EncodingAnsi, ansi},
      {EncodingUtf16Le, std::string("A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 10)},
      {EncodingUtf8, std::string("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")},
      {EncodingUtf16Be, std::string("\0A\0\xE9\x20\xAC\xD8\x3D\xDE\x00", 10)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(client->AuthorizedSendText(u"PUT", Utf16(server.url("/t")).c_str(), text, c.encoding,
                                         nullptr),
              kStatusSuccess)
        << "encoding " << c.encoding;
    EXPECT_EQ(server.last().method, "PUT");
    EXPECT_EQ(server.last().body, c.bytes) << "encoding " << c.encoding;
  }
  // A leading zero and a byte that is not valid UTF-8 show that the body goes by its length and is
  // not converted.
  const std::string bytes("\x00\x01\xFF", 3);
  ASSERT_EQ(client->AuthorizedSendBytes(u"POST", Utf16(server.url("/b")).c_str(),
                                        reinterpret_cast<const uint8_t*>(bytes.data()), 3, nullptr),
            kStatusSuccess);
  EXPECT_EQ(server.last().body, bytes);
}

TEST_F(ModuleOverHttp, ResponseStatusTextAndHeaders) {
  ScriptedResponse response = ScriptedResponse::Text(404, "gone");
  response.reason = "Not Found";
  response.headers.push_back({"X-Part", "one"});
  response.headers.push_back({"x-part", "two"});
  server.enqueue(response);
  ASSERT_EQ(Get("/missing"), kStatusSuccess);
  EXPECT_EQ(client->GetResponseStatusCode(), 404);
  EXPECT_EQ(client->GetResponseStatusText(), u"Not Found");
  // The lookup ignores case and joins repeated fields with a comma and a blank, while the full
  // block below keeps them as separate lines in their received spelling.
  EXPECT_EQ(client->GetResponseHeader(WideString(u"X-PART")), u"one, two");
  EXPECT_EQ(client->GetResponseHeader(WideString(u"X-Absent")), u"");
  const std::u16string_view block = client->GetResponseHeaders();
  EXPECT_NE(block.find(u"Content-Type: text/plain\r\n"), block.npos);
  EXPECT_NE(block.find(u"X-Part: one\r\nx-part: two"), block.npos);
}

TEST_F(ModuleOverHttp, TransportOptionsTakeEffect) {
  EXPECT_EQ(client->SetTransportOptionA(kTlsMinimum12), kStatusSuccess);
  EXPECT_EQ(client->SetTransportOptionA(7), kTransportInvalidArgument);
  // The limit has to be in place before the send; with it the wait ends ahead of the reply that
  // the server holds back for 3000 ms.
  ASSERT_EQ(client->SetTransportOptionB(1), kStatusSuccess);
  ScriptedResponse slow = ScriptedResponse::Text(200, "late");
  slow.delay = std::chrono::milliseconds(3000);
  server.enqueue(slow);
  EXPECT_EQ(Get("/slow"), kTransportTimedOut);
}

}  // namespace
}  // namespace RESTClient
