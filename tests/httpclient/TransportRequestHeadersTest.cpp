// Request headers: storage, lookups, the block format, validation, and what
// arrives at the server.
#include "TransportFixture.h"

namespace RESTClient::test {
namespace {

// A missing name is no error for request headers: the call returns 1 and must write null itself,
// since the pointer starts out as "untouched". FindResponseHeader, in contrast, returns an error
// code.
std::u16string FindRequest(IHttpClient* client, const char16_t* name) {
  const char16_t* value = u"untouched";
  EXPECT_EQ(client->FindRequestHeader(name, &value), 1);
  return TextOf(value);
}

TEST_F(TransportTest, HeadersArriveInOrderWithDuplicates) {
  ASSERT_EQ(client->AddRequestHeader(u"X-B", u"2"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"X-A", u"1"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"X-B", u"3"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"x-lower", u"v"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"X-Empty", u""), 1);
  // Blanks and tabs around the value are trimmed, while the two blanks inside it stay: "  a  b"
  // with a tab goes out as "a  b".
  ASSERT_EQ(client->AddRequestHeader(u"X-Spaced", u"  a  b\t"), 1);
  ASSERT_EQ(Get("/order"), 1);
  const RecordedRequest request = server.last();
  const std::vector<HeaderField> expected = {
      {"X-B", "2"},     {"X-A", "1"},    {"X-B", "3"},
      {"x-lower", "v"}, {"X-Empty", ""}, {"X-Spaced", "a  b"},
  };
  EXPECT_EQ(CallerHeaders(request), expected);
  // Searches the raw head because the parsed fields do not show how an empty value was written.
  // The line ends on both sides make sure that the whole line matches. libcurl needs care here: it
  // takes a plain "Name:" entry as a request to leave that header out.
  EXPECT_NE(request.head.find("\r\n" + EmptyValueLine("X-Empty") + "\r\n"), std::string::npos)
      << request.head;
  EXPECT_NE(request.head.find("\r\nX-Spaced: a  b\r\n"), std::string::npos) << request.head;
  // The same headers go with every later send.
  ASSERT_EQ(Get("/again"), 1);
  EXPECT_EQ(CallerHeaders(server.last()), expected);
}

TEST_F(TransportTest, FindRequestHeaderIgnoresCaseAndJoinsRepeatedNames) {
  ASSERT_EQ(client->AddRequestHeader(u"Accept-Language", u"de"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"X-Other", u"x"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"accept-language", u"en"), 1);
  // Values are joined in the order they were added, even with X-Other stored between them.
  EXPECT_EQ(FindRequest(client, u"ACCEPT-LANGUAGE"), u"de, en");
  EXPECT_EQ(FindRequest(client, u"x-other"), u"x");
  EXPECT_EQ(FindRequest(client, u"X-Missing"), u"<null>");
  // A name that could never be stored counts as a missing one, not as an invalid argument.
  EXPECT_EQ(FindRequest(client, u"not a token"), u"<null>");
}

TEST_F(TransportTest, RequestBlockFormat) {
  ASSERT_EQ(client->AddRequestHeader(u"A", u"1"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"B", u""), 1);
  ASSERT_EQ(client->AddRequestHeader(u"A", u"x: y"), 1);
  // Repeated names stay on separate lines here, unlike in FindRequestHeader. An empty value gets
  // no blank after the colon, and the last line has no CR LF.
  EXPECT_EQ(RequestBlock(), u"A: 1\r\nB:\r\nA: x: y");
  ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
  EXPECT_EQ(RequestBlock(), u"");
  EXPECT_EQ(FindRequest(client, u"A"), u"<null>");
}

// The block handed to the client, and the text that RequestBlock must return once it is stored.
struct BlockCase {
  const char16_t* block;
  const char16_t* normalized;
};

TEST_F(TransportTest, PutRequestHeaderBlockAcceptsTheUsualForms) {
  const BlockCase cases[] = {
      {u"A: 1\r\nB: 2", u"A: 1\r\nB: 2"},
      {u"A: 1\r\nB: 2\r\n", u"A: 1\r\nB: 2"},          // trailing CR LF
      {u"A: 1\nB: 2\n", u"A: 1\r\nB: 2"},              // lone LF
      {u"\r\nA: 1\r\n\r\n\r\nB: 2", u"A: 1\r\nB: 2"},  // empty lines skipped
      {u"A:1", u"A: 1"},                               // no blank after the colon
      {u"A \t: \t 1 \t", u"A: 1"},                     // blanks around name end and value
      {u"A:", u"A:"},                                  // empty value
      {u"A: x:y: z", u"A: x:y: z"},                    // colons inside the value
      {u"Dup: 1\r\nDup: 2", u"Dup: 1\r\nDup: 2"},      // duplicates kept
      {u"", u""},                                      // nothing
      {u"!#$%&'*+-.^_`|~09azAZ: v", u"!#$%&'*+-.^_`|~09azAZ: v"},  // every tchar
      {u"X: caf\u00e9 \u20ac", u"X: caf\u00e9 \u20ac"},            // non-ASCII value
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "block " << ::testing::PrintToString(std::u16string(c.block)));
    // The client serves all cases and blocks are appended, so the headers of the case before have
    // to go first.
    ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
    EXPECT_EQ(client->PutRequestHeaderBlock(c.block), 1);
    EXPECT_EQ(RequestBlock(), c.normalized);
    // Round trip: the block handed out puts back to the same headers.
    const std::u16string block = RequestBlock();
    // The block was copied out by the fixture, so it survives this removal; the client's own
    // pointer could not be relied on for that.
    ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
    EXPECT_EQ(client->PutRequestHeaderBlock(block.c_str()), 1);
    EXPECT_EQ(RequestBlock(), c.normalized);
  }
}

TEST_F(TransportTest, PutRequestHeaderBlockOfNullAddsNothing) {
  ASSERT_EQ(client->AddRequestHeader(u"Kept", u"k"), 1);
  // A null block counts as an empty one, whereas AddRequestHeader refuses a null name.
  EXPECT_EQ(client->PutRequestHeaderBlock(nullptr), 1);
  EXPECT_EQ(RequestBlock(), u"Kept: k");
}

TEST_F(TransportTest, PutRequestHeaderBlockAppendsToWhatIsSet) {
  ASSERT_EQ(client->AddRequestHeader(u"First", u"1"), 1);
  ASSERT_EQ(client->PutRequestHeaderBlock(u"Second: 2\r\nThird: 3"), 1);
  EXPECT_EQ(RequestBlock(), u"First: 1\r\nSecond: 2\r\nThird: 3");
  ASSERT_EQ(Get("/block"), 1);
  const std::vector<HeaderField> expected = {{"First", "1"}, {"Second", "2"}, {"Third", "3"}};
  EXPECT_EQ(CallerHeaders(server.last()), expected);
}

TEST_F(TransportTest, PutRequestHeaderBlockRefusesABadLineAndChangesNothing) {
  // Two of these lie close to accepted forms: blanks may stand before the colon but not before the
  // name, and an empty line is skipped while a line of blanks is refused.
  const char16_t* const badBlocks[] = {
      u"Good: 1\r\nNoColonHere",   // a line without a colon
      u"Good: 1\r\nBad Name: 2",   // a blank inside the name
      u"Good: 1\r\n: no name",     // an empty name
      u"Good: 1\r\n Leading: 2",   // a blank before the name (folding)
      u"Good: 1\r\n(x): 2",        // not a tchar
      u"Good: 1\r\nX: a\rb",       // a lone CR in a value
      u"Good: 1\r\nCaf\u00e9: 2",  // a non-ASCII name
      u"Good: 1\r\n \t ",          // blanks only
      u"Bad@Name: 1\r\nGood: 2",   // the bad line first
  };
  for (const char16_t* block : badBlocks) {
    SCOPED_TRACE(testing::Message() << ::testing::PrintToString(std::u16string(block)));
    ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
    ASSERT_EQ(client->AddRequestHeader(u"Kept", u"k"), 1);
    EXPECT_EQ(client->PutRequestHeaderBlock(block), kTransportInvalidHeader);
    // The block has to be checked as a whole before anything is stored. Storing line by line would
    // leave "Good: 1" behind "Kept: k" in the cases where the bad line comes second.
    EXPECT_EQ(RequestBlock(), u"Kept: k");
  }
}

struct HeaderCase {
  const char16_t* name;
  const char16_t* value;
  int32_t result;
};

TEST_F(TransportTest, AddRequestHeaderRefusesInjectionAndNonTokens) {
  // A null name is an invalid argument, but an empty one is an invalid header.
  const HeaderCase cases[] = {
      {u"X-Injected", u"a\r\nEvil: 1", kTransportInvalidHeader},
      {u"X-Injected", u"a\nEvil: 1", kTransportInvalidHeader},
      {u"X-Injected", u"a\rb", kTransportInvalidHeader},
      {u"X-Bad\r\nEvil", u"1", kTransportInvalidHeader},
      {u"X-Bad\n", u"1", kTransportInvalidHeader},
      {u"Bad Name", u"1", kTransportInvalidHeader},
      {u"Bad:Name", u"1", kTransportInvalidHeader},
      {u"", u"1", kTransportInvalidHeader},
      {u"Caf\u00e9", u"1", kTransportInvalidHeader},
      {u"Tab\tName", u"1", kTransportInvalidHeader},
      {u"(comment)", u"1", kTransportInvalidHeader},
      {nullptr, u"1", kTransportInvalidArgument},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(testing::Message() << ::testing::PrintToString(
                     std::u16string(c.name == nullptr ? u"<null>" : c.name)));
    EXPECT_EQ(client->AddRequestHeader(c.name, c.value), c.result);
    // No reset is needed between the cases: as each is refused, the block stays empty throughout.
    EXPECT_EQ(RequestBlock(), u"");
  }
  // A null value is an empty one.
  EXPECT_EQ(client->AddRequestHeader(u"X-Null", nullptr), 1);
  EXPECT_EQ(RequestBlock(), u"X-Null:");
}

// RFC 9110 5.5: no control character but HTAB in a field value, whether a
// header comes alone or in a block; nothing is changed by a refusal.
TEST_F(TransportTest, ControlCharactersOtherThanHtabAreRefused) {
  // These include both neighbours of the permitted HTAB and LF pair, 0x08 and 0x0B, and the ends
  // 0x01 and 0x1F. CR and LF are covered by the tests above, and NUL cannot occur because it ends
  // the string.
  const char16_t controls[] = {0x01, 0x07, 0x08, 0x0B, 0x0C, 0x1B, 0x1F, 0x7F};
  for (char16_t control : controls) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(control));
    // The control stands between two letters, so trimming at the ends of the value cannot remove
    // it.
    const std::u16string value = u"a" + std::u16string(1, control) + u"b";
    ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
    ASSERT_EQ(client->AddRequestHeader(u"Kept", u"k"), 1);
    EXPECT_EQ(client->AddRequestHeader(u"X-Control", value.c_str()), kTransportInvalidHeader);
    // The bad line comes last here and first in the next call, so that a good line stored on
    // either side of it would show up in the block.
    EXPECT_EQ(client->PutRequestHeaderBlock((u"Good: 1\r\nX-Control: " + value).c_str()),
              kTransportInvalidHeader);
    EXPECT_EQ(client->PutRequestHeaderBlock((u"X-Control: " + value + u"\r\nGood: 1").c_str()),
              kTransportInvalidHeader);
    EXPECT_EQ(RequestBlock(), u"Kept: k");
  }
  // HTAB inside a value goes out; beyond ASCII there are no controls to
  // refuse (U+0085 is sent as UTF-8 text).
  ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
  ASSERT_EQ(client->AddRequestHeader(u"X-Tab", u"a\tb"), 1);
  ASSERT_EQ(client->PutRequestHeaderBlock(u"X-Tab-Too: c\td\r\nX-Next: \u0085"), 1);
  ASSERT_EQ(Get("/tabs"), 1);
  EXPECT_EQ(server.last().header("X-Tab"), "a\tb");
  EXPECT_EQ(server.last().header("X-Tab-Too"), "c\td");
  // U+0085 becomes the two bytes C2 85 in UTF-8. The same number as a single byte would not be
  // valid UTF-8.
  EXPECT_EQ(server.last().header("X-Next"), "\xC2\x85");
}

TEST_F(TransportTest, DefaultHeadersOnlyWhereTheCallerSetNone) {
  ASSERT_EQ(Get("/defaults"), 1);
  RecordedRequest request = server.last();
  EXPECT_EQ(request.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(request.header("User-Agent"), "restclient/0.1");
  EXPECT_EQ(request.header("Accept"), "*/*");
  // Host, User-Agent and Accept make up the three, so an extra default line fails the test even if
  // its name is not checked above.
  EXPECT_EQ(LinesSent(request).size(), 3u) << request.head;

  // Written in lower case on purpose of the check below: the default must give way whatever the
  // case of the caller's name, or User-Agent would be counted twice.
  ASSERT_EQ(client->AddRequestHeader(u"user-agent", u"tester/2"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"Accept", u"application/json"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"Host", u"example.test"), 1);
  ASSERT_EQ(Get("/custom"), 1);
  request = server.last();
  EXPECT_EQ(request.headerCount("User-Agent"), 1u);
  EXPECT_EQ(request.header("User-Agent"), "tester/2");
  EXPECT_EQ(request.headerCount("Accept"), 1u);
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_EQ(request.headerCount("Host"), 1u);
  EXPECT_EQ(request.header("Host"), "example.test");
}

TEST_F(TransportTest, BodiesCarryNoHeadersTheCallerDidNotSet) {
  // Large enough that libcurl would otherwise ask "Expect: 100-continue".
  const std::string body(2 * 1024 * 1024, 'x');
  ASSERT_EQ(SendBytesTo("/big", u"POST", body), 1);
  RecordedRequest request = server.last();
  EXPECT_EQ(request.body.size(), body.size());
  EXPECT_EQ(request.header("Expect"), std::nullopt);
  EXPECT_EQ(request.header("Content-Type"), std::nullopt);
  EXPECT_EQ(request.header("Transfer-Encoding"), std::nullopt);
  // The length is announced exactly, in line with the missing Transfer-Encoding: the body is not
  // sent in chunks.
  EXPECT_EQ(request.header("Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(request.header("Accept-Encoding"), std::nullopt);
  // Host, UA, Accept, Content-Length
  EXPECT_EQ(LinesSent(request).size(), 4u) << request.head;

  ASSERT_EQ(client->AddRequestHeader(u"Content-Type", u"application/json"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"Expect", u"100-continue"), 1);
  // The server answers the Expect with "100 Continue" first, an interim
  // answer that WinHTTP (Wine's) cannot read: the request goes out all the
  // same, the exchange fails.
  const size_t before = server.requestCount();
  ASSERT_EQ(SendBytesTo("/typed", u"PUT", "{}"), kOnWinHttp ? kTransportMalformedResponse : 1);
  // Where the exchange fails, the send may return before the server has recorded the request.
  // Waiting for one more than the earlier count keeps server.last() from still giving the "/big"
  // request.
  ASSERT_TRUE(server.waitForRequests(before + 1, std::chrono::seconds(10)));
  request = server.last();
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.header("Expect"), "100-continue");
  EXPECT_EQ(request.body, "{}");
  // With WinHTTP the failed send leaves no response, hence status 0 although the request itself
  // arrived complete.
  EXPECT_EQ(client->GetStatusCode(), kOnWinHttp ? 0 : 200);
}

TEST_F(TransportTest, NonAsciiHeaderValuesGoOutAsUtf8) {
  ASSERT_EQ(client->AddRequestHeader(u"X-Text", u"caf\u00e9 \u20ac"), 1);
  ASSERT_EQ(Get("/utf8"), 1);
  // U+00E9 takes two bytes, C3 A9, and U+20AC takes three, E2 82 AC. Narrowing each unit to one
  // byte could not carry the second at all.
  EXPECT_EQ(server.last().header("X-Text"), "caf\xC3\xA9 \xE2\x82\xAC");
}

}  // namespace
}  // namespace RESTClient::test
