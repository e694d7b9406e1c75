// What restclient sends: the method, the -H headers in order (a
// --replace-header in the place of every line of its name), and the -d
// body from an argument, a file or standard input, in the charset that
// Content-Type names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RestclientProgram.h"
#include "TempFile.h"
#include "support/LoopbackServer.h"
#include "support/SentHeaderLines.h"

namespace RESTClient::test {
namespace {

// Runs the built command against a LoopbackServer and compares the request that arrived with what
// the arguments asked for. A test hands its options to Run, which adds the server's URL and checks
// the exit code and the empty output, and then reads server.last(). GivenHeaders narrows that
// request to the lines that came from the command line. A test that runs the command in a loop
// must read server.last() before its next Run. Googletest builds a new fixture for each test, so
// requestCount() covers the runs of one test alone.
class RestclientRequest : public ::testing::Test {
 protected:
  // The request headers without the ones the transport adds for HTTP itself.
  std::vector<HeaderField> GivenHeaders() const { return LinesBesidesTheTransports(server.last()); }

  ProgramResult Run(std::vector<std::string> arguments, const RunSettings& settings = {}) {
    // The list was passed by value, so the URL added here does not reach the c.arguments that the
    // tables print when a case fails. Callers give options only, since the URL is appended for
    // them.
    arguments.push_back(server.url("/target?q=1"));
    const ProgramResult result = RunRestclient(arguments, settings);
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, "");  // the default answer has an empty body
    return result;
  }

  LoopbackServer server;
};

TEST_F(RestclientRequest, HeadersGoOutInTheOrderGiven) {
  // The spaces around "two words" are dropped while the one inside stays. X-First and x-first
  // remain two lines with their own spelling, and X-Empty goes out with an empty value.
  Run({"-H", "X-First: 1", "-H", "X-Second:   two words  ", "-H", "x-first: again", "-H",
       "Accept: text/plain", "-H", "X-Name: J\xC3\xBCrgen", "-H", "X-Empty:"});
  const std::vector<HeaderField> expected{
      {"X-First", "1"},         {"X-Second", "two words"},   {"x-first", "again"},
      {"Accept", "text/plain"}, {"X-Name", "J\xC3\xBCrgen"}, {"X-Empty", ""}};
  EXPECT_EQ(GivenHeaders(), expected);
  EXPECT_EQ(server.last().method, "GET");
  EXPECT_EQ(server.last().target, "/target?q=1");
  EXPECT_EQ(server.last().body, "");
}

TEST_F(RestclientRequest, AReplacingHeaderLeavesOneLineOfItsName) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<HeaderField> sent;
  };
  // In the second case the replacing X-a: 3 removes x-a: 1 and X-A: 2, which came before it, but
  // not X-A: 4, which comes after it. In the third, the later replacement also removes the earlier
  // one.
  const Case cases[] = {
      {{"-H", "X-A: 1", "-H", "X-A: 2", "--replace-header", "X-A: 3"}, {{"X-A", "3"}}},
      // Names match in any letter case; the line goes out in its own place.
      {{"-H", "x-a: 1", "-H", "X-B: b", "-H", "X-A: 2", "--replace-header", "X-a: 3", "-H",
        "X-A: 4"},
       {{"X-B", "b"}, {"X-a", "3"}, {"X-A", "4"}}},
      {{"-H", "X-A: 1", "-H", "X-A: 2", "--replace-header", "X-A: 3", "--replace-header=x-A: 5"},
       {{"x-A", "5"}}},
      {{"--replace-header", "X-A: 1", "-H", "X-B: 2"}, {{"X-A", "1"}, {"X-B", "2"}}},
      {{"-H", "X-A: 1", "--replace-header", "X-B: 2"}, {{"X-A", "1"}, {"X-B", "2"}}},
  };
  for (const Case& c : cases) {
    Run(c.arguments);
    std::vector<HeaderField> sent = GivenHeaders();
    // Only the test's own fields are compared. Both spellings of the prefix have to be kept,
    // because the third case sends its line as x-A.
    std::erase_if(sent, [](const HeaderField& field) {
      return !field.name.starts_with("X-") && !field.name.starts_with("x-");
    });
    EXPECT_EQ(sent, c.sent) << testing::PrintToString(c.arguments);
  }
}

TEST_F(RestclientRequest, MethodAndBodyFromTheArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string method;
    std::string body;
    std::optional<std::string> contentLength;
  };
  const Case cases[] = {
      {{}, "GET", "", std::nullopt},
      {{"-d", "name=J\xC3\xBCrgen&x=1"}, "POST", "name=J\xC3\xBCrgen&x=1", "16"},
      {{"-d", ""}, "POST", "", "0"},
      {{"-X", "PUT", "-d", "{\"a\":1}"}, "PUT", "{\"a\":1}", "7"},
      {{"-X", "PUT"}, "PUT", "", "0"},
      {{"-X", "DELETE"}, "DELETE", "", std::nullopt},
      {{"-X", "PURGE", "-d", "x"}, "PURGE", "x", "1"},
  };
  for (const Case& c : cases) {
    Run(c.arguments);
    const RecordedRequest request = server.last();
    EXPECT_EQ(request.method, c.method) << testing::PrintToString(c.arguments);
    EXPECT_EQ(request.body, c.body) << testing::PrintToString(c.arguments);
    EXPECT_EQ(request.header("Content-Length"), c.contentLength)
        << testing::PrintToString(c.arguments);
  }
}

TEST_F(RestclientRequest, BodyFromFileOrStandardInputGoesOutExactly) {
  // Mixed line ends, a three-byte character and two final line feeds would show a newline
  // conversion, a re-encoding or a trimmed end.
  const std::string text = "line 1\r\nline 2 \xE2\x82\xAC\n\n";
  const TempFile file(text);
  Run({"-d", "@" + file.path()});
  EXPECT_EQ(server.last().method, "POST");
  EXPECT_EQ(server.last().body, text);

  RunSettings fromInput;
  fromInput.input = text;
  Run({"-X", "PATCH", "-d", "@-"}, fromInput);
  EXPECT_EQ(server.last().method, "PATCH");
  EXPECT_EQ(server.last().body, text);
}

TEST_F(RestclientRequest, BodyGoesOutInTheCharsetThatContentTypeNames) {
  // The literal is split before the e because e is a hex digit and would otherwise be read as part
  // of the escape \x9F.
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e aus K\xC3\xB6ln";
  const std::string latin1 =
      "Gr\xFC\xDF"
      "e aus K\xF6ln";
  const std::string latin1Type = "Content-Type: text/plain; charset=ISO-8859-1";
  const TempFile file(utf8);
  struct Case {
    std::vector<std::string> arguments;
    std::string bytes;
  };
  const Case cases[] = {
      {{"-H", latin1Type, "-d", utf8}, latin1},
      {{"-H", latin1Type, "-d", "@" + file.path()}, latin1},
      // A character that the charset lacks is left out.
      {{"-H", latin1Type, "-d", "5 \xE2\x82\xAC"}, "5 "},
      {{"-H", "Content-Type: text/plain; charset=UTF-16LE", "-d", "a\xC3\xBC"},
       std::string("a\0\xFC\0", 4)},
      // Without a charset the body goes out as UTF-8.
      {{"-H", "Content-Type: text/plain", "-d", utf8}, utf8},
  };
  for (const Case& c : cases) {
    Run(c.arguments);
    EXPECT_EQ(server.last().body, c.bytes) << testing::PrintToString(c.arguments);
  }
}

TEST_F(RestclientRequest, TransportSettingsAreAccepted) {
  const ProgramResult timed = Run({"--timeout", "30", "--tls-min", "1.3"});
  EXPECT_EQ(timed.err, "");
  // Allowing TLS 1.0 or 1.1 works, with a warning.
  for (const char* version : {"1.0", "1.1"}) {
    const ProgramResult old = Run({"--tls-min", version});
    EXPECT_EQ(old.err, "restclient: warning: TLS " + std::string(version) +
                           " is deprecated (RFC 8996); allow it only for an old server you "
                           "trust\n");
  }
  // One run with --timeout and two in the loop make three requests, so the deprecated versions
  // were warned about and still sent.
  EXPECT_EQ(server.requestCount(), 3u);
}

}  // namespace
}  // namespace RESTClient::test
