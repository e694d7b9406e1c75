// Binary response bodies: bytes as they are to a pipe or with -o -, never
// decoded as text; refused on a terminal, where they could garble it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RestclientProgram.h"
#include "support/GzipMaker.h"
#include "support/LoopbackServer.h"
#if !defined(_WIN32)
#include "support/TerminalProgram.h"
#endif

namespace RESTClient::test {
namespace {

const std::string kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xFE", 18);

class RestclientBinaryBody : public ::testing::Test {
 protected:
  void answer(int status, const std::string& contentType, const std::string& body,
              const std::string& coding = "") {
    ScriptedResponse response = ScriptedResponse::Status(status);
    if (!contentType.empty()) response.headers.push_back({"Content-Type", contentType});
    if (!coding.empty()) response.headers.push_back({"Content-Encoding", coding});
    response.body = body;
    server.enqueue(response);
  }

  LoopbackServer server;
};

TEST_F(RestclientBinaryBody, ToAPipeTheBytesOfABinaryBodyTextDecoded) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string contentType;  // empty: none
    std::string body;
    std::string coding;  // Content-Encoding; empty: none
    std::string out;
    std::string err;
    int exitCode;
  };
  const std::string deflated("x\x9C\xCBH\xCD\xC9\xC9\x07\x00\x06,\x02\x15", 13);
  const Case cases[] = {
      // Not textual: the bytes, which no decoding could keep.
      {{}, 200, "image/png", kPng, "", kPng, "", 0},
      {{}, 200, "application/octet-stream", "\xFF\xFE\x80", "", "\xFF\xFE\x80", "", 0},
      {{"-i"},
       200,
       "application/pdf",
       "%PDF\xE2\xE3",
       "",
       "HTTP 200 OK\nContent-Type: application/pdf\nContent-Length: 6\n\n%PDF\xE2\xE3",
       "",
       0},
      {{},
       404,
       "application/octet-stream",
       std::string("\0\1", 2),
       "",
       std::string("\0\1", 2),
       "restclient: the server answered 404 Not Found\n",
       6},
      // Textual but with a NUL: all of it, not the text up to the NUL.
      {{}, 200, "text/plain", std::string("a\0b", 3), "", std::string("a\0b", 3), "", 0},
      {{}, 200, "", std::string("\0z", 2), "", std::string("\0z", 2), "", 0},
      // A coding not undone: the coded bytes, said so.
      {{},
       200,
       "text/plain",
       deflated,
       "deflate",
       deflated,
       "restclient: warning: the response body is still coded with deflate (Content-Encoding): "
       "only gzip is undone, so stdout gets the coded bytes\n",
       0},
      // Text is decoded from its charset as before ...
      {{}, 200, "text/plain; charset=ISO-8859-1", "K\xF6ln", "", "K\xC3\xB6ln", "", 0},
      {{}, 200, "", "plain", "", "plain", "", 0},
      {{}, 200, "text/plain; charset=UTF-16LE", std::string("a\0", 2), "", "a", "", 0},
      {{}, 200, "application/json", Gzip("{\"a\":1}"), "gzip", "{\"a\":1}", "", 0},
      // ... and -o - gives the bytes of any body, a gzip coding undone.
      {{"-o", "-"}, 200, "text/plain; charset=ISO-8859-1", "K\xF6ln", "", "K\xF6ln", "", 0},
      {{"-o", "-"}, 200, "image/png", Gzip(kPng), "gzip", kPng, "", 0},
      {{"--output=-"},
       200,
       "text/plain",
       std::string("a\0b", 3),
       "",
       std::string("a\0b", 3),
       "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " " + c.contentType + " " + c.coding);
    answer(c.status, c.contentType, c.body, c.coding);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(server.url("/body"));
    const ProgramResult result = RunRestclient(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << Shown(result);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

// The -v line of the body says what became of its coding, whatever the body.
TEST_F(RestclientBinaryBody, VerboseSaysWhetherACodingWasUndone) {
  struct Case {
    std::string coding;
    std::string body;
    std::string line;
  };
  const Case cases[] = {
      {"gzip", Gzip(kPng), "< (body: 18 bytes, gzip undone)\n"},
      {"br", kPng, "< (body: 18 bytes, still coded with br)\n"},
      {"", kPng, "< (body: 18 bytes)\n"},
  };
  for (const Case& c : cases) {
    answer(200, "image/png", c.body, c.coding);
    const ProgramResult result = RunRestclient({"-v", server.url("/body")});
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, kPng) << c.coding;
    EXPECT_NE(result.err.find("\n" + c.line), std::string::npos) << c.coding << "\n" << result.err;
  }
}

// stdout on a terminal: a binary body is refused with a hint; text and
// -o - are printed.
TEST_F(RestclientBinaryBody, OnATerminalABinaryBodyIsRefused) {
#if defined(_WIN32)
  GTEST_SKIP() << "the tests have a pseudo-terminal on Linux only; on Windows the command asks "
                  "GetConsoleMode whether stdout is a console";
#else
  const std::string refusal = "restclient: the response body is binary (";
  const std::string hint =
      "), and stdout is a terminal: use -o FILE to save it, or -o - to print it anyway\n";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string contentType;
    std::string body;
    std::string coding;
    std::string terminal;
    std::string err;
    int exitCode;
  };
  const Case cases[] = {
      {{}, 200, "image/png", kPng, "", "", refusal + "Content-Type image/png" + hint, 1},
      {{},
       200,
       "text/plain",
       std::string("a\0b", 3),
       "",
       "",
       refusal + "a NUL character at byte 1" + hint,
       1},
      {{}, 200, "text/plain", "coded", "br", "", refusal + "still coded with br" + hint, 1},
      {{"-i"},
       200,
       "image/png",
       kPng,
       "",
       "HTTP 200 OK\nContent-Type: image/png\nContent-Length: 18\n\n",
       refusal + "Content-Type image/png" + hint,
       1},
      // An HTTP error status keeps its exit code; both are said.
      {{},
       500,
       "application/octet-stream",
       "x",
       "",
       "",
       refusal + "Content-Type application/octet-stream" + hint +
           "restclient: the server answered 500 Internal Server Error\n",
       6},
      {{"-o", "-"}, 200, "image/png", kPng, "", kPng, "", 0},
      {{}, 200, "text/plain; charset=utf-8", "Gr\xC3\xBC\xC3\x9F", "", "Gr\xC3\xBC\xC3\x9F", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " " + c.contentType + " " + c.coding);
    answer(c.status, c.contentType, c.body, c.coding);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(server.url("/body"));
    TerminalSettings settings;
    settings.outputOnTerminal = true;
    const TerminalResult result = RunOnTerminal(RESTCLIENT_PROGRAM, arguments, settings);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.terminal, c.terminal);
    EXPECT_EQ(result.err, c.err);
  }
#endif
}

}  // namespace
}  // namespace RESTClient::test
