// What restclient prints of a response on stdout: with -i the status line
// and the header lines, and the body decoded from its charset, written as
// UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Quoted.h"
#include "RestclientProgram.h"
#include "TempFile.h"
#include "support/GzipMaker.h"
#include "support/LoopbackServer.h"

namespace RESTClient::test {
namespace {

class RestclientOutput : public ::testing::Test {
 protected:
  LoopbackServer server;
};

// The body alone is printed whatever the status; 400 to 599 end with exit
// code 6 and a line on stderr after it.
TEST_F(RestclientOutput, TheBodyAloneWhateverTheStatus) {
  struct Case {
    int status;
    std::string reason;
    std::string body;
    std::string printed;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {200, "OK", "hello\n", "hello\n", 0, ""},
      {404, "Not Found", "no such item", "no such item", 6,
       "restclient: the server answered 404 Not Found\n"},
      {500, "Internal Server Error", "", "", 6,
       "restclient: the server answered 500 Internal Server Error\n"},
      {399, "", "x", "x", 0, ""},  // a status line without reason phrase
      {400, "", "", "", 6, "restclient: the server answered 400\n"},
  };
  for (const Case& c : cases) {
    ScriptedResponse response = ScriptedResponse::Text(c.status, c.body);
    response.reason = c.reason;
    server.enqueue(response);
    const ProgramResult result = RunRestclient({server.url("/item")});
    EXPECT_EQ(result.exitCode, c.exitCode) << Shown(result);
    EXPECT_EQ(result.out, c.printed) << c.status;
    EXPECT_EQ(result.err, c.err) << c.status;
    EXPECT_EQ(server.last().method, "GET");
    EXPECT_EQ(server.last().target, "/item");
  }
}

TEST_F(RestclientOutput, IncludePrintsTheHeaderLinesInOrderAndAnEmptyLine) {
  ScriptedResponse response = ScriptedResponse::Text(201, "made", "text/plain; charset=utf-8");
  response.headers.push_back({"X-Part", "one"});
  response.headers.push_back({"x-part", "two"});
  response.headers.push_back({"X-Empty", ""});
  server.enqueue(response);
  const ProgramResult result = RunRestclient({"-i", server.url("/")});
  EXPECT_EQ(result.exitCode, 0) << Shown(result);
  EXPECT_EQ(result.out,
            "HTTP 201 Created\n"
            "Content-Type: text/plain; charset=utf-8\n"
            "X-Part: one\n"
            "x-part: two\n"
            "X-Empty:\n"
            "Content-Length: 4\n"
            "\n"
            "made");
}

TEST_F(RestclientOutput, BodiesAreDecodedFromTheirCharsetAndPrintedAsUtf8) {
  // "Grüße € 👋" where the charset has the characters.
  struct Case {
    std::string contentType;
    std::string bytes;
    std::string printed;
  };
  const Case cases[] = {
      {"text/plain; charset=utf-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x91\x8B",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x91\x8B"},
      {"text/plain; charset=ISO-8859-1",
       "Gr\xFC\xDF"
       "e \xBD",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xC2\xBD"},
      {"text/plain; charset=windows-1252", "\x80 \x93x\x94",
       "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"application/json; charset=UTF-16BE", std::string("\0[\xD8\x3D\xDC\x4B\0]", 8),
       "[\xF0\x9F\x91\x8B]"},
      // No charset and no byte order mark: UTF-8.
      {"application/json", "{\"a\":\"\xC3\xBC\"}", "{\"a\":\"\xC3\xBC\"}"},
  };
  for (const Case& c : cases) {
    server.enqueue(ScriptedResponse::Text(200, c.bytes, c.contentType));
    const ProgramResult result = RunRestclient({server.url("/text")});
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, c.printed) << c.contentType;
  }
}

TEST_F(RestclientOutput, ResponseWithoutCharsetIsDecodedWithTheRequestCharset) {
  server.enqueue(ScriptedResponse::Text(200, "K\xF6ln", "text/plain"));
  const ProgramResult result = RunRestclient(
      {"-H", "Content-Type: text/plain; charset=ISO-8859-1", "-d", "x", server.url("/")});
  EXPECT_EQ(result.exitCode, 0) << Shown(result);
  EXPECT_EQ(result.out, "K\xC3\xB6ln");
}

TEST_F(RestclientOutput, GzipCodedBodyIsPrintedDecompressed) {
  // gzip of "Grüße, gzip!\n" (UTF-8).
  const std::string gzipped(
      "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\x73\x2F\x3A\xBC\xE7\xF0\xFC\x54\x1D\x85\xF4\xAA"
      "\xCC\x02\x45\x2E\x00\xAC\x34\x9C\xFB\x0F\x00\x00\x00",
      35);
  ScriptedResponse response = ScriptedResponse::Text(200, gzipped, "text/plain; charset=utf-8");
  response.headers.push_back({"Content-Encoding", "gzip"});
  server.enqueue(response);
  const ProgramResult result = RunRestclient({server.url("/")});
  EXPECT_EQ(result.exitCode, 0) << Shown(result);
  EXPECT_EQ(result.out,
            "Gr\xC3\xBC\xC3\x9F"
            "e, gzip!\n");
}

// The module undoes gzip alone; a body in any other coding (a list among
// them) comes as it was sent: its bytes, which no charset decodes, go to
// stdout, and restclient says so instead of claiming a coding undone: in
// the -v line of the body and in a warning.
TEST_F(RestclientOutput, ABodyStillCodedIsSaidToBe) {
  struct Case {
    std::string coding;  // Content-Encoding; empty: none
    std::string body;
    std::string printed;
    std::string verboseLine;
    std::string warning;  // the line on stderr after the -v lines; empty: none
  };
  const std::string stillCoded = "restclient: warning: the response body is still coded with ";
  const std::string printedCoded =
      " (Content-Encoding): only gzip is undone, so stdout gets the coded bytes\n";
  const Case cases[] = {
      {"", "plain", "plain", "< (body: 5 bytes)", ""},
      {"identity", "plain", "plain", "< (body: 5 bytes)", ""},
      {"gzip", Gzip("unzipped"), "unzipped", "< (body: 8 bytes, gzip undone)", ""},
      {"GZip", Gzip("unzipped"), "unzipped", "< (body: 8 bytes, gzip undone)", ""},
      {"deflate", "coded", "coded", "< (body: 5 bytes, still coded with deflate)",
       stillCoded + "deflate" + printedCoded},
      {"br", "coded", "coded", "< (body: 5 bytes, still coded with br)",
       stillCoded + "br" + printedCoded},
      {"gzip, deflate", "coded", "coded", "< (body: 5 bytes, still coded with gzip, deflate)",
       stillCoded + "gzip, deflate" + printedCoded},
      {"gzip, gzip", "coded", "coded", "< (body: 5 bytes, still coded with gzip, gzip)",
       stillCoded + "gzip, gzip" + printedCoded},
      // Nothing is coded in an empty body.
      {"deflate", "", "", "< (body: 0 bytes)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coding + " / " + std::to_string(c.body.size()) + " bytes");
    ScriptedResponse response = ScriptedResponse::Text(200, c.body, "text/plain; charset=utf-8");
    if (!c.coding.empty()) response.headers.push_back({"Content-Encoding", c.coding});
    server.enqueue(response);
    const ProgramResult result = RunRestclient({"-v", server.url("/coded")});
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, c.printed);
    EXPECT_TRUE(result.err.ends_with("\n" + c.verboseLine + "\n" + c.warning)) << result.err;
  }
}

// A file of -o and a table of --table are made of the coded bytes too.
TEST_F(RestclientOutput, FilesAndTablesOfABodyStillCodedAreSaidToBeCoded) {
  const TempFile saved("");
  struct Case {
    std::vector<std::string> arguments;
    std::string coding;
    std::string body;
    std::string out;
    std::string where;  // what the warning says is made of the coded bytes
  };
  const std::string deflated("\x78\x9c\x03\x00", 4);  // zlib's deflate of nothing
  const Case cases[] = {
      {{"-o", saved.path()},
       "deflate",
       deflated,
       "",
       "-o " + host::Quoted(saved.path()) + " holds"},
      {{"--table"},
       "br",
       "[{\"a\":1}]",
       "     a\nnumber\n------\n     1\n(1 row)\n",
       "the table is read from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    ScriptedResponse response = ScriptedResponse::Text(200, c.body, "application/json");
    response.headers.push_back({"Content-Encoding", c.coding});
    server.enqueue(response);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(server.url("/coded"));
    const ProgramResult result = RunRestclient(arguments);
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "restclient: warning: the response body is still coded with " + c.coding +
                              " (Content-Encoding): only gzip is undone, so " + c.where +
                              " the coded bytes\n");
  }
  std::ifstream file(saved.path(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, deflated);
}

TEST_F(RestclientOutput, HelpAndVersion) {
  const ProgramResult help = RunRestclient({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: restclient [options] URL\n")) << help.out;
  for (const char* part : {"-X, --request METHOD",
                           "-d @FILE",
                           "--tls-min V",
                           "--cacert FILE",
                           "--capath DIR",
                           "up to 10 times",
                           "http_proxy",
                           "--module PATH",
                           "--table",
                           "--json",
                           "--bearer-file F",
                           "--bearer TOKEN",
                           "--token-url URL",
                           "--grant-type TYPE",
                           "--client-id ID",
                           "--client-secret-file F",
                           "--user NAME",
                           "--password-file F",
                           "--scope SCOPE",
                           "--client-auth basic|body",
                           "--token ",
                           "RESTCLIENT_CLIENT_SECRET",
                           "RESTCLIENT_PASSWORD",
                           "RESTCLIENT_BEARER_TOKEN",
                           "still coded with CODING",
                           "Exit codes:",
                           "  5  the module"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.err, "");

  const ProgramResult version = RunRestclient({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "restclient " RESTCLIENT_VERSION "\n");
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace RESTClient::test
