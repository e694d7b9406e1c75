// One exchange through SendRequestWithBody / SendRequestWithoutBody against
// a scripted transport: how the body goes out and how the response comes
// back as text.
#include <functional>
#include <string>

#include "ModuleFixture.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::test {
namespace {

// Runs whole exchanges through the client's sends and checks both directions. The charset in the
// request's Content-Type decides whether the body goes out as text or as encoded bytes, and it
// also serves as a fallback for decoding the response. A test scripts the request header, the
// response and the result codes on the fake transport, sends, and then looks at the recorded calls
// and the out pointer. Each send releases the previous response text, so that pointer holds only
// until the next one.
class Sends : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    client = NewClient();
    transport = &Transport();
  }
  // Needs no null check, because a test that destroys its client puts a new one in its place.
  void TearDown() override {
    client->Destroy();
    ModuleFixture::TearDown();
  }

  // Replaces all request header lines, so Content-Type is the only one set afterwards.
  void RequestContentType(const char16_t* value) {
    transport->lines = {std::u16string(u"Content-Type: ") + value};
  }
  // Clears the earlier response headers too, so leaving out the type gives a response that names
  // no charset.
  void Respond(std::string body, const char16_t* contentType = nullptr) {
    transport->responseBody = std::move(body);
    transport->responseHeaders.clear();
    if (contentType != nullptr) transport->responseHeaders[u"Content-Type"] = contentType;
  }

  IRestClient* client = nullptr;
  FakeTransport* transport = nullptr;
  // Shared by all sends of a test and so may still hold an earlier result; tests reset it where a
  // fresh write has to be seen.
  const char16_t* out = nullptr;
};

TEST_F(Sends, WithoutCharsetTheBodyGoesAsTextForUtf8) {
  Respond("ok");
  ASSERT_EQ(client->SendRequestWithBody(u"PATCH", u"http://h/x", u"caf\u00e9", &out), 1);
  // Entry 0 is the lookup of the request's Content-Type, and the send itself comes second.
  EXPECT_EQ(transport->calls[1], "SendText");
  EXPECT_EQ(transport->lastMethod, u"PATCH");
  EXPECT_EQ(transport->sentText, u"caf\u00e9");
  // Without a charset the client does not encode: the transport gets the UTF-16 text together with
  // the encoding to use.
  EXPECT_EQ(transport->sentEncoding, EncodingUtf8);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::u16string(out), u"ok");
}

TEST_F(Sends, TheRequestCharsetEncodesTheBody) {
  struct Case {
    const char16_t* contentType;
    std::string bytes;
  };
  // With a charset the client encodes the body itself: U+00E9 goes out as C3 A9 in UTF-8 and as
  // the single byte E9 in ISO-8859-1.
  const Case cases[] = {
      {u"application/json; charset=utf-8", "{\"a\":\"\xC3\xA9\"}"},
      {u"text/plain; charset=ISO-8859-1", "{\"a\":\"\xE9\"}"},
  };
  for (const auto& c : cases) {
    RequestContentType(c.contentType);
    // Without this, index 1 would still point at a call of the previous row.
    transport->calls.clear();
    ASSERT_EQ(client->SendRequestWithBody(u"POST", u"http://h/", u"{\"a\":\"\u00e9\"}", &out), 1);
    EXPECT_EQ(transport->sentBytes, c.bytes);
    EXPECT_EQ(transport->calls[1], "SendBytes");
  }
  // A charset parameter written with blanks around "=" names none.
  RequestContentType(u"text/plain; charset = utf-8");
  ASSERT_EQ(client->SendRequestWithBody(u"POST", u"http://h/", u"x", &out), 1);
  EXPECT_EQ(transport->sentText, u"x");
}

TEST_F(Sends, ABodyTheCharsetRefusesIsNotSent) {
  Respond("first");
  ASSERT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), 1);
  const uint64_t bytesWithText = ShrLiveBytes();
  RequestContentType(u"text/plain; charset=no-such-charset");
  transport->calls.clear();
  out = nullptr;
  EXPECT_EQ(client->SendRequestWithBody(u"POST", u"http://h/", u"x", &out), kStatusInvalidCharset);
  // The header lookup is the only call, so the refusal comes before anything is sent.
  EXPECT_EQ(transport->calls, std::vector<std::string>{"FindRequestHeader"});
  EXPECT_EQ(out, nullptr);
  EXPECT_LT(ShrLiveBytes(), bytesWithText) << "the earlier response text is released";

  RequestContentType(u"text/plain; charset=ISO-8859-1");
  // ISO-8859-1 has no place for these two characters, so the charset is known but the conversion
  // fails.
  EXPECT_EQ(client->SendRequestWithBody(u"POST", u"http://h/", u"\u65e5\u672c", &out),
            kStatusConversionFailed);
  // An empty body in a charset goes out as no bytes.
  transport->calls.clear();
  // A leftover value shows that the transport really received an empty body, not that it was left
  // uncalled.
  transport->sentBytes = "stale";
  ASSERT_EQ(client->SendRequestWithBody(u"POST", u"http://h/", u"", &out), 1);
  EXPECT_EQ(transport->calls[1], "SendBytes");
  EXPECT_EQ(transport->sentBytes, "");
}

// The charset for decoding comes from the response first, then from the request if it had a body,
// and only then from detection. Here application/json names none, so E9 is read as ISO-8859-1 and
// gives U+00E9.
TEST_F(Sends, TheRequestCharsetDecodesAResponseThatNamesNone) {
  Respond("caf\xE9", u"application/json");
  RequestContentType(u"text/plain; charset=ISO-8859-1");
  ASSERT_EQ(client->SendRequestWithBody(u"POST", u"http://h/", u"x", &out), 1);
  EXPECT_EQ(std::u16string(out), u"caf\u00e9");
  // Without a request body there is no request charset: the bytes are
  // read by detection, as UTF-8.
  ASSERT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), 1);
  EXPECT_EQ(std::u16string(out), u"caf\uFFFD");
  // A response that names its charset wins.
  Respond("\x93\xFA", u"text/plain; charset=Shift_JIS");
  // The request still declares ISO-8859-1, but 93 FA is decoded as Shift_JIS and gives the one
  // character U+65E5.
  ASSERT_EQ(client->SendRequestWithBody(u"POST", u"http://h/", u"x", &out), 1);
  EXPECT_EQ(std::u16string(out), u"\u65e5");
}

TEST_F(Sends, ResponseDecodingFailures) {
  Respond("abc", u"text/plain; charset=no-such-charset");
  out = u"untouched";
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), kStatusInvalidCharset);
  EXPECT_EQ(out, nullptr);
  // These two bytes are only a byte order mark. No text comes out of them, and that counts as a
  // failed conversion, unlike an empty body.
  Respond("\xFF\xFE", u"text/plain; charset=UTF-16");
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), kStatusConversionFailed);
}

// Success does not promise a text: after status 1 the host must still check the pointer for null.
TEST_F(Sends, AnEmptyBodyGivesNoText) {
  Respond("");
  out = u"untouched";
  ASSERT_EQ(client->SendRequestWithoutBody(u"DELETE", u"http://h/1", &out), 1);
  EXPECT_EQ(out, nullptr);
}

// Each send releases the previous response text first. Whatever it ends
// in, the host's pointer must not be left pointing at the released text.
TEST_F(Sends, EveryWayOutWritesTheOutPointer) {
  struct Case {
    const char* what;
    std::function<void()> script;
    std::function<int32_t()> send;
    int32_t status;
  };
  // The lambdas capture the fixture, not the client, so they use whichever client and transport
  // the current row has installed.
  const auto withoutBody = [this] {
    return client->SendRequestWithoutBody(u"GET", u"http://h/", &out);
  };
  const auto withBody = [this] {
    return client->SendRequestWithBody(u"POST", u"http://h/", u"x", &out);
  };
  const Case cases[] = {
      {"empty body", [this] { Respond(""); }, withoutBody, 1},
      {"transport failure", [this] { transport->sendResult = -104; }, withoutBody, -104},
      {"body not readable", [this] { transport->bytesResult = -55; }, withoutBody, -55},
      {"401 with a bearer token",
       [this] {
         ASSERT_EQ(client->SetBearerToken(u"abc"), 1);
         transport->statusCode = 401;
       },
       withoutBody, kStatusUnauthorized},
      {"gzip that cannot be undone",
       [this] {
         Respond("z");
         transport->responseHeaders[u"Content-Encoding"] = u"gzip";
         World().decompressResult = -205;
       },
       withoutBody, kStatusDecompressionFailed},
      {"undecodable response", [this] { Respond("abc", u"text/plain; charset=nope"); }, withoutBody,
       kStatusInvalidCharset},
      {"body refused by the request charset",
       [this] { RequestContentType(u"text/plain; charset=nope"); }, withBody,
       kStatusInvalidCharset},
      {"POST with an empty answer", [this] { Respond(""); },
       [this] { return client->SendPostRequest(u"http://h/", u"x", &out); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A token, a status code or a result set by one row would leak into the next, so each row gets
    // a new client and fetches the transport again.
    client->Destroy();
    client = NewClient();
    transport = &Transport();
    // The decompression script lies in World(), not in the client, so replacing the client does
    // not reset it.
    World().decompressResult = 1;
    Respond("first");
    // Leaves a real text behind the pointer; only then does the null check after the second send
    // mean something.
    ASSERT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), 1);
    ASSERT_EQ(std::u16string(out), u"first");
    c.script();
    EXPECT_EQ(c.send(), c.status);
    EXPECT_EQ(out, nullptr);
  }
  World().decompressResult = 1;
}

TEST_F(Sends, UnauthorizedWithABearerTokenIsReportedWithoutReading) {
  Respond("denied");
  transport->statusCode = 401;
  ASSERT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), 1);
  EXPECT_EQ(std::u16string(out), u"denied") << "without a token a 401 is an answer like others";

  ASSERT_EQ(client->SetBearerToken(u"abc"), 1);
  transport->calls.clear();
  out = nullptr;
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), kStatusUnauthorized);
  // Reading stops at the status code: the body is never fetched, and the caller has to get a new
  // token.
  EXPECT_EQ(transport->calls, (std::vector<std::string>{"SendNoBody", "GetStatusCode"}));
  EXPECT_EQ(out, nullptr);

  // A rejected token leaves no token set, so 401 is an answer again.
  EXPECT_EQ(client->SetBearerToken(u"bad;token"), kStatusFailed);
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), 1);
  // Only 401 is special. A 500 with a token set is read and returned as text like other answers.
  transport->statusCode = 500;
  ASSERT_EQ(client->SetBearerToken(u"abc"), 1);
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), 1);
}

// Result codes of the transport reach the caller unchanged, whether sending fails with -104 or
// fetching the body fails with -55.
TEST_F(Sends, TransportResultsAreHandedOn) {
  transport->sendResult = -104;
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), -104);
  EXPECT_EQ(client->SendPostRequest(u"http://h/", u"x", &out), -104);
  EXPECT_EQ(transport->lastMethod, u"POST");
  // Sending has to succeed again, or the exchange would end before the body is fetched.
  transport->sendResult = 1;
  transport->bytesResult = -55;
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), -55);
}

}  // namespace
}  // namespace RESTClient::test
