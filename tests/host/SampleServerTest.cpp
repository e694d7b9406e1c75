// The loopback sample server, started as a program on a free port, answered
// through restclient, and stopped by its PID.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "RestclientProgram.h"
#include "TempFile.h"
#include "TokenArguments.h"

namespace RESTClient::test {
namespace {

// The first test starts the sample server as a child process, learns its address from the first
// line it prints, and sends restclient to its routes, its echo, its token endpoint and the
// protected table before stopping it with SIGTERM. Later steps depend on that address, so the test
// ends at once if the line is absent or has another form. The second test runs the server with
// arguments that it must refuse, and with --help, and checks exit code and output.
TEST(SampleServer, ServesItsRoutesUntilSigterm) {
  // Port 0 asks for a free port, so the number is known only from the server's own output.
  RunningProgram sample(SAMPLE_SERVER_PROGRAM, {"--port", "0", "--lifetime", "120"});
  const std::optional<std::string> first = sample.readLine();
  ASSERT_TRUE(first.has_value());
  std::smatch match;
  // The whole line must match, and the port may not start with 0, so a server that printed the
  // requested 0 instead of the real port would fail here.
  ASSERT_TRUE(std::regex_match(*first, match,
                               std::regex(R"(listening on (http://127\.0\.0\.1:[1-9][0-9]*))")))
      << *first;
  // Copies the captured address; the match itself only points into the line that was read.
  const std::string base = match[1];

  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  // Some literals are split after a hex escape because \x takes every hex digit that follows:
  // "\x9F" directly followed by "e" would be read as one escape. The Content-Length of 135 counts
  // bytes: 129 characters including the final newline, plus one more for each of the six accented
  // letters.
  const Case cases[] = {
      {{base + "/hello"},
       "HTTP 200 OK\nHello from the loopback sample! Gr\xC3\xBC\xC3\x9F"
       "e, "
       "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF \xF0\x9F\x91\x8B\n"},
      {{base + "/latin1"},
       "HTTP 200 OK\nGr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln, \xC3\xA7"
       "a va? 25 \xC2\xB0"
       "C, "
       "\xC2\xBD Preis\n"},
      {{"-i", base + "/items"},
       "HTTP 200 OK\nContent-Type: application/json; charset=utf-8\nContent-Length: 135\n\n"
       "[{\"id\":1,\"name\":\"Caf\xC3\xA9 au lait\",\"price\":3.2},"
       "{\"id\":2,\"name\":\"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
       "e\",\"price\":5.5},"
       "{\"id\":3,\"name\":\"Sm\xC3\xB8rrebr\xC3\xB8"
       "d\",\"price\":7.9}]\n"},
      {{base + "/status/404"}, "HTTP 404 Not Found\n404 Not Found\n"},
      {{base + "/status/99"},
       "HTTP 400 Bad Request\nuse a status from 200 to 599, e.g. /status/404\n"},
      {{base + "/nowhere"}, "HTTP 404 Not Found\nno route /nowhere; GET / lists the routes\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments);
    // The exit code is 0 for the 400 and 404 rows too: an answer with an error status is still an
    // answer.
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, c.out);
  }

  // The echo: method, target and headers, an empty line, then the body.
  const ProgramResult echo =
      RunRestclient({"-H", "X-Demo: yes", "-d", "K\xC3\xB6ln", base + "/echo?x=1"});
  EXPECT_EQ(echo.exitCode, 0) << Shown(echo);
  EXPECT_TRUE(echo.out.starts_with("HTTP 200 OK\nPOST /echo?x=1 HTTP/1.1\n")) << echo.out;
  EXPECT_NE(echo.out.find("\nX-Demo: yes\n"), std::string::npos) << echo.out;
  // "Köln" has four characters but five bytes in UTF-8, and the header counts bytes.
  EXPECT_NE(echo.out.find("\nContent-Length: 5\n"), std::string::npos) << echo.out;
  EXPECT_TRUE(echo.out.ends_with("\n\nK\xC3\xB6ln")) << echo.out;

  // The token endpoint and the resource that it protects.
  const TempFile secret("demo-secret\n");
  const std::vector<std::string> token = {"--token-url", base + "/token",        "--client-id",
                                          "demo-client", "--client-secret-file", secret.path()};
  const ProgramResult printed = RunRestclient(Joined({"--token"}, token));
  EXPECT_EQ(printed.exitCode, 0) << Shown(printed);
  EXPECT_EQ(printed.out, "sample-token-7f3a\n");
  // Without --token the fetched token is used for the request instead of being printed. The name
  // column is 12 wide by characters, not bytes, so the accented rows stay aligned.
  const ProgramResult table = RunRestclient(Joined(token, {"--table", base + "/protected/items"}));
  EXPECT_EQ(table.exitCode, 0) << Shown(table);
  EXPECT_EQ(table.out,
            "    id | name         |  price\n"
            "number | string       | number\n"
            "-------+--------------+-------\n"
            "     1 | Caf\xC3\xA9 au lait |    3.2\n"
            "     2 | Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
            "e |    5.5\n"
            "     3 | Sm\xC3\xB8rrebr\xC3\xB8"
            "d   |    7.9\n"
            "(3 rows)\n");
  const ProgramResult refused = RunRestclient({base + "/protected/items"});
  EXPECT_EQ(refused.exitCode, 0) << Shown(refused);
  EXPECT_EQ(refused.out, "HTTP 401 Unauthorized\n{\"error\":\"invalid_token\"}");
  const TempFile wrong("guess\n");
  // The wrong secret file comes after the right one that the shared arguments already hold, so the
  // refusal also shows that the later option wins.
  const ProgramResult noToken =
      RunRestclient(Joined({"--token"}, Joined(token, {"--client-secret-file", wrong.path()})));
  EXPECT_EQ(noToken.exitCode, 4) << Shown(noToken);

  // The result must be a normal exit with code 0, not death by the signal.
  EXPECT_EQ(sample.stop(SIGTERM), 0);
}

TEST(SampleServer, RefusesArgumentsItCannotHonour) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The lifetimes 0 and 86401 lie just outside the accepted range of 1 to 86400.
  const Case cases[] = {
      {{"--port", "8080"}, "--port 8080: only 0 (a free port) is supported"},
      {{"--port"}, "--port needs a value"},
      {{"--lifetime", "0"}, "--lifetime 0: give whole seconds from 1 to 86400"},
      {{"--lifetime", "86401"}, "--lifetime 86401: give whole seconds"},
      {{"--verbose"}, "unknown argument '--verbose'"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunProgram(SAMPLE_SERVER_PROGRAM, c.arguments);
    EXPECT_EQ(result.exitCode, 2) << Shown(result);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("restclient-loopback-sample: " + c.message)) << result.err;
  }
  const ProgramResult help = RunProgram(SAMPLE_SERVER_PROGRAM, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: restclient-loopback-sample")) << help.out;
}

}  // namespace
}  // namespace RESTClient::test
