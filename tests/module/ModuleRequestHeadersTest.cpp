// The request header operations against a scripted transport: what reaches
// the transport, in which calls, and what the headers are afterwards.
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::test {
namespace {

using Lines = std::vector<std::u16string>;
using Calls = std::vector<std::string>;

// The fake transport keeps the request headers as a list of lines and logs the calls it gets.
// Tests set the lines as a starting state, call the client, and compare the lines, the calls or
// both.
class RequestHeaders : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    client = NewClient();
  }
  void TearDown() override {
    if (client != nullptr) client->Destroy();
    ModuleFixture::TearDown();
  }
  IRestClient* client = nullptr;
};

// One replacement: the headers before it, the name and value given to SetRequestHeader, and the
// status and headers expected afterwards. A refused value must leave the headers equal to those
// before.
struct ReplaceCase {
  const char* what;
  Lines before;
  std::u16string name;
  std::u16string value;
  int32_t status;
  Lines after;
};

// A replacement cuts the first line whose whole name matches, ignoring case, and adds the new line
// at the end. With Content-Type and Accept present, setting content-type leaves Accept first and
// puts the new line behind it, in the caller's spelling and with the blanks around the value
// removed.
TEST_F(RequestHeaders, ReplacementMatchesWholeFieldNamesOnly) {
  const ReplaceCase cases[] = {
      {"empty block: the header is added",
       {},
       u"Accept",
       u"text/plain",
       1,
       {u"Accept: text/plain"}},
      {"name absent: added behind the others",
       {u"X-A: 1"},
       u"Accept",
       u"text/plain",
       1,
       {u"X-A: 1", u"Accept: text/plain"}},
      {"the existing line goes, whatever the case of its name",
       {u"Content-Type: text/html", u"Accept: */*"},
       u"content-type",
       u" \t text/plain; charset=UTF-8 \t",
       1,
       {u"Accept: */*", u"content-type: text/plain; charset=UTF-8"}},
      {"a longer name that starts with the name stays",
       {u"Accept-Encoding: gzip", u"Accept: a"},
       u"Accept",
       u"b",
       1,
       {u"Accept-Encoding: gzip", u"Accept: b"}},
      {"the name inside a value stays",
       {u"X-Note: Accept", u"Accept: a"},
       u"Accept",
       u"b",
       1,
       {u"X-Note: Accept", u"Accept: b"}},
      {"a name ending another name stays",
       {u"X-Accept: a", u"Y: 1"},
       u"Accept",
       u"b",
       1,
       {u"X-Accept: a", u"Y: 1", u"Accept: b"}},
      {"the last line without CR LF is cut alone",
       {u"A: 1", u"Accept: x", u"B: 2"},
       u"ACCEPT",
       u"y",
       1,
       {u"A: 1", u"B: 2", u"ACCEPT: y"}},
      {"blanks before the colon still match",
       {u"Accept \t: x", u"B: 2"},
       u"Accept",
       u"y",
       1,
       {u"B: 2", u"Accept: y"}},
      {"only the first of repeated lines is cut",
       {u"Accept: 1", u"Accept: 2"},
       u"Accept",
       u"3",
       1,
       {u"Accept: 2", u"Accept: 3"}},
      {"blanks inside the value are kept",
       {u"Authorization: Bearer old"},
       u"Authorization",
       u"Bearer abc def",
       1,
       {u"Authorization: Bearer abc def"}},
      {"a value of blanks only is refused and changes nothing",
       {u"Accept: a"},
       u"Accept",
       u" \t ",
       kStatusFailed,
       {u"Accept: a"}},
      {"an empty value is refused", {u"Accept: a"}, u"Accept", u"", kStatusFailed, {u"Accept: a"}},
  };
  for (const auto& c : cases) {
    FakeTransport& transport = Transport();
    // All cases share one client and transport, so each begins by overwriting the lines that the
    // case before left behind.
    transport.lines = c.before;
    EXPECT_EQ(client->SetRequestHeader(WideString(c.name), WideString(c.value), 1), c.status)
        << c.what;
    EXPECT_EQ(transport.lines, c.after) << c.what;
  }
}

// A line is replaced by reading the whole block, emptying the headers, putting the remaining lines
// back and then adding the new one. Without the third step the line B would be lost along with
// Accept.
TEST_F(RequestHeaders, ReplacementCutsThroughTheTransportInOrder) {
  FakeTransport& transport = Transport();
  transport.lines = {u"Accept: a", u"B: 1"};
  transport.calls.clear();
  // The flag 7 asks for a replacement just as 1 does elsewhere.
  EXPECT_EQ(client->SetRequestHeader(WideString(u"Accept"), WideString(u"b"), 7), 1);
  EXPECT_EQ(transport.calls, (Calls{"GetRequestHeaderBlock", "RemoveAllRequestHeaders",
                                    "PutRequestHeaderBlock", "AddRequestHeader"}));

  // A name that matches no line adds without emptying anything.
  transport.calls.clear();
  EXPECT_EQ(client->SetRequestHeader(WideString(u"C"), WideString(u"2"), 1), 1);
  EXPECT_EQ(transport.calls, (Calls{"GetRequestHeaderBlock", "AddRequestHeader"}));

  // With the flag 0 the value goes as it is, blanks and all, and twice.
  transport.lines.clear();
  transport.calls.clear();
  EXPECT_EQ(client->SetRequestHeader(WideString(u"Accept"), WideString(u" a "), 0), 1);
  EXPECT_EQ(client->SetRequestHeader(WideString(u"Accept"), WideString(u" a "), 0), 1);
  EXPECT_EQ(transport.calls, (Calls{"AddRequestHeader", "AddRequestHeader"}));
  // The first blank in each line follows the colon and the second belongs to the value, which is
  // why two stand there. With this flag no existing line is looked for, so the name may repeat.
  EXPECT_EQ(transport.lines, (Lines{u"Accept:  a ", u"Accept:  a "}));
}

// The new line is added last, so the old one has already been cut when the transport refuses. The
// client must then bring the earlier headers back, with X-Bad in its old place between A and B.
TEST_F(RequestHeaders, RefusedReplacementKeepsTheLineItWouldReplace) {
  FakeTransport& transport = Transport();
  transport.lines = {u"A: 1", u"X-Bad: old", u"B: 2"};
  transport.refusedName = u"X-Bad";
  transport.addFailure = -106;
  EXPECT_EQ(client->SetRequestHeader(WideString(u"X-Bad"), WideString(u"new"), 1), -106);
  EXPECT_EQ(transport.lines, (Lines{u"A: 1", u"X-Bad: old", u"B: 2"}));
}

// Negative results of the transport are handed on with their own number and not folded into
// kStatusFailed, both for a single header and for a block.
TEST_F(RequestHeaders, TransportResultsReachTheHostUnchanged) {
  FakeTransport& transport = Transport();
  transport.refusedName = u"Bad";
  transport.addFailure = -106;
  EXPECT_EQ(client->SetRequestHeader(WideString(u"Bad"), WideString(u"v"), 0), -106);
  transport.putResult = -123;
  EXPECT_EQ(client->SetRequestHeaders(WideString(u"A: 1")), -123);
  transport.putResult = 1;

  // The block goes over unchanged and is added to what is there.
  transport.lines = {u"Z: 0"};
  EXPECT_EQ(client->SetRequestHeaders(WideString(u"A: 1\r\nB:  2 ")), 1);
  EXPECT_EQ(transport.lines, (Lines{u"Z: 0", u"A: 1", u"B:  2 "}));
  // Reading the whole block keeps every blank, while the lookup of one header ignores the case of
  // the name and trims the value: the line with two blanks before the 2 and one behind it gives
  // just 2.
  EXPECT_EQ(client->GetRequestHeaders(), u"Z: 0\r\nA: 1\r\nB:  2 ");
  EXPECT_EQ(client->GetRequestHeader(WideString(u"b")), u"2");
  // A missing header gives an empty text, the same as an empty block does.
  EXPECT_EQ(client->GetRequestHeader(WideString(u"Missing")), u"");

  EXPECT_EQ(client->ClearRequestHeaders(), 1);
  EXPECT_TRUE(transport.lines.empty());
  EXPECT_EQ(client->GetRequestHeaders(), u"");
}

// Each text is checked before the first transport call. Even a replacement, which would otherwise
// begin by reading the header block, leaves the call log empty.
TEST_F(RequestHeaders, TextsWithNulNeverReachTheTransport) {
  FakeTransport& transport = Transport();
  // The length is passed explicitly because the text has a NUL in its middle: X, hyphen, A, NUL
  // and B make 5. The block below counts 11 in the same way.
  const WideString withNul(u"X-A\0B", 5);
  transport.calls.clear();
  EXPECT_EQ(client->SetRequestHeader(withNul, WideString(u"v"), 0), kStatusFailed);
  EXPECT_EQ(client->SetRequestHeader(WideString(u"X"), withNul, 1), kStatusFailed);
  EXPECT_EQ(client->SetRequestHeaders(WideString(u"A: 1\r\n\0B: 2", 11)), kStatusFailed);
  EXPECT_EQ(client->GetRequestHeader(withNul), u"");
  EXPECT_EQ(transport.calls, Calls{});
}

// One token tried on the same starting headers. For a refused token the expected headers are the
// starting ones, so an invalid token does not cost the host its old line.
struct BearerCase {
  const char* what;
  bool second;  // SetBearerToken2
  const char16_t* token;
  int32_t status;
  Lines after;
};

// Null and empty tokens mean removal, whereas a token with a forbidden character is refused before
// the headers change. SetBearerToken2 differs for null: it removes the line as well but reports a
// failure.
TEST_F(RequestHeaders, BearerTokensReplaceTheAuthorizationLine) {
  // The lower-case name shows that case is ignored, and the hint header shows that a longer name
  // containing Authorization is not taken for it.
  const Lines start{u"Accept: a", u"authorization: Basic xyz", u"X-Authorization-Hint: keep"};
  const BearerCase cases[] = {
      {"a valid token replaces the line, whatever its case",
       false,
       u"abc",
       1,
       {u"Accept: a", u"X-Authorization-Hint: keep", u"Authorization: Bearer abc"}},
      {"the second form alike",
       true,
       u"abc",
       1,
       {u"Accept: a", u"X-Authorization-Hint: keep", u"Authorization: Bearer abc"}},
      {"null removes the line", false, nullptr, 1, {u"Accept: a", u"X-Authorization-Hint: keep"}},
      {"empty removes the line", false, u"", 1, {u"Accept: a", u"X-Authorization-Hint: keep"}},
      {"null with the second form removes and fails",
       true,
       nullptr,
       kStatusFailed,
       {u"Accept: a", u"X-Authorization-Hint: keep"}},
      {"line feed first", false, u"\nabc", kStatusFailed, start},
      {"carriage return inside", false, u"ab\rc", kStatusFailed, start},
      {"semicolon last", true, u"abc;", kStatusFailed, start},
      {"a lone semicolon", false, u";", kStatusFailed, start},
      // What the transport refuses in a header value is no token either.
      {"an escape inside", false, u"ab\x1B[31mc", kStatusFailed, start},
      {"a vertical tab", true, u"a\vb", kStatusFailed, start},
      {"a delete last", false, u"abc\x7F", kStatusFailed, start},
  };
  for (const auto& c : cases) {
    FakeTransport& transport = Transport();
    // Each case needs the full set again, since the one before may have removed or replaced the
    // Authorization line.
    transport.lines = start;
    const int32_t status =
        c.second ? client->SetBearerToken2(c.token) : client->SetBearerToken(c.token);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(transport.lines, c.after) << c.what;
  }
}

// A bearer token leaves the headers alone only when its line is already
// the block's last line and its only Authorization line, spelt as the
// transport spells it; anything else is rewritten to the same result as
// before.
TEST_F(RequestHeaders, ABearerLineAlreadyInPlaceIsLeftAlone) {
  struct Case {
    const char* what;
    Lines before;
    const char16_t* token;
    // False where the client should find its line in place and do no more than read the block.
    bool rewritten;
    // Left empty where nothing is rewritten; the headers are then compared with the lines before
    // the call.
    Lines after;
  };
  const Case cases[] = {
      {"last line", {u"Accept: a", u"Authorization: Bearer abc"}, u"abc", false, {}},
      {"only line", {u"Authorization: Bearer abc"}, u"abc", false, {}},
      {"blanks after the token", {u"Authorization: Bearer abc"}, u"abc 	", false, {}},
      {"not the last line",
       {u"Authorization: Bearer abc", u"Accept: a"},
       u"abc",
       true,
       {u"Accept: a", u"Authorization: Bearer abc"}},
      {"another token",
       {u"Authorization: Bearer abcd"},
       u"abc",
       true,
       {u"Authorization: Bearer abc"}},
      {"a longer token",
       {u"Authorization: Bearer abc"},
       u"abcd",
       true,
       {u"Authorization: Bearer abcd"}},
      {"spelt in another case",
       {u"authorization: Bearer abc"},
       u"abc",
       true,
       {u"Authorization: Bearer abc"}},
      {"an earlier Authorization line",
       {u"Authorization: Basic x", u"Authorization: Bearer abc"},
       u"abc",
       true,
       {u"Authorization: Bearer abc", u"Authorization: Bearer abc"}},
      {"the line inside another value",
       {u"X-Note: Authorization: Bearer abc"},
       u"abc",
       true,
       {u"X-Note: Authorization: Bearer abc", u"Authorization: Bearer abc"}},
      {"the line's end in another name",
       {u"X-Authorization: Bearer abc"},
       u"abc",
       true,
       {u"X-Authorization: Bearer abc", u"Authorization: Bearer abc"}},
  };
  // A rewrite cuts only the first Authorization line. With Basic x followed by Bearer abc, the
  // Basic line goes and a new Bearer abc is added, so the same line stands there twice.
  for (const Case& c : cases) {
    FakeTransport& transport = Transport();
    transport.lines = c.before;
    transport.calls.clear();
    // Blanks behind the token are dropped before the comparison, so abc followed by a blank and a
    // tab still matches the line in place.
    EXPECT_EQ(client->SetBearerToken(c.token), 1) << c.what;
    EXPECT_EQ(transport.lines, c.rewritten ? c.after : c.before) << c.what;
    // The one logged read tells an untouched block from one that was emptied and rebuilt with
    // equal lines, which the lines alone could not show.
    const bool onlyRead = transport.calls == Calls{"GetRequestHeaderBlock"};
    EXPECT_EQ(onlyRead, !c.rewritten) << c.what;
  }
}

// The transport may report that it has no headers by an empty block or by a null one. Both must
// count as nothing to remove: the call succeeds after a single read and never empties or rewrites
// the headers.
TEST_F(RequestHeaders, RemovingAuthorizationFromNoHeadersChangesNothing) {
  for (bool nullBlock : {false, true}) {
    FakeTransport& transport = Transport();
    transport.lines.clear();
    transport.emptyBlockIsNull = nullBlock;
    transport.calls.clear();
    EXPECT_EQ(client->SetBearerToken(nullptr), 1);
    EXPECT_EQ(transport.calls, Calls{"GetRequestHeaderBlock"});
  }
}

TEST_F(RequestHeaders, ResponseLookupsAndOptionsGoToTheTransport) {
  FakeTransport& transport = Transport();
  transport.statusCode = 404;
  transport.statusText = u"Not Found";
  // The block and the single headers are separate fields of the fake, so both are filled for the
  // lookups below.
  transport.responseHeaderBlock = u"Content-Type: text/plain\r\nX-A: 1";
  transport.responseHeaders[u"X-A"] = u"1";
  EXPECT_EQ(client->GetResponseStatusCode(), 404);
  EXPECT_EQ(client->GetResponseStatusText(), u"Not Found");
  EXPECT_EQ(client->GetResponseHeaders(), u"Content-Type: text/plain\r\nX-A: 1");
  EXPECT_EQ(client->GetResponseHeader(WideString(u"X-A")), u"1");
  // A response header that is absent gives an empty text and no error.
  EXPECT_EQ(client->GetResponseHeader(WideString(u"X-B")), u"");

  // Ordinary option values pass through unchanged, each to the transport's setter of the same
  // letter, as the two separate lists show.
  EXPECT_EQ(client->SetTransportOptionA(12), 1);
  EXPECT_EQ(client->SetTransportOptionB(30), 1);
  EXPECT_EQ(transport.optionsA, std::vector<int32_t>{12});
  EXPECT_EQ(transport.optionsB, std::vector<int32_t>{30});
  // A value the transport refuses is reported, not answered with success.
  transport.optionResult = -107;
  EXPECT_EQ(client->SetTransportOptionA(99), -107);
}

}  // namespace
}  // namespace RESTClient::test
