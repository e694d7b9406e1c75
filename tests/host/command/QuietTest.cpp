// -s and -S: which lines restclient writes to stderr; stdout and the exit
// code stay as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureCheck.h"
#include "RestclientProgram.h"
#include "support/LoopbackServer.h"

namespace RESTClient::test {
namespace {

TEST(RestclientQuiet, SilentSaysNothingButWithShowErrorTheErrors) {
  LoopbackServer server;
  ScriptedResponse missing = ScriptedResponse::Text(404, "gone");
  missing.reason = "Not Found";
  ScriptedResponse coded = ScriptedResponse::Text(200, "coded");
  coded.headers.push_back({"Content-Encoding", "br"});
  const ClosedPort closed;
  const std::string warning =
      "restclient: warning: the response body is still coded with br (Content-Encoding): only "
      "gzip is undone, so stdout gets the coded bytes\n";
  struct Case {
    std::vector<std::string> arguments;
    const ScriptedResponse* answer;  // null: the URL is a closed port
    std::string out;
    std::string err;  // all of stderr, or the start of its one line when it ends without "\n"
    int exitCode;
  };
  const Case cases[] = {
      {{}, &missing, "gone", "restclient: the server answered 404 Not Found\n", 6},
      {{"-s"}, &missing, "gone", "", 6},
      {{"--silent"}, &missing, "gone", "", 6},
      {{"-sS"}, &missing, "gone", "restclient: the server answered 404 Not Found\n", 6},
      {{"-S", "-s"}, &missing, "gone", "restclient: the server answered 404 Not Found\n", 6},
      {{"--silent", "--show-error"},
       &missing,
       "gone",
       "restclient: the server answered 404 Not Found\n",
       6},
      {{"-S"}, &missing, "gone", "restclient: the server answered 404 Not Found\n", 6},
      {{"-s"}, nullptr, "", "", 3},
      {{"-sS"}, nullptr, "", "restclient: -102: could not connect to the server", 3},
      {{}, &coded, "coded", warning, 0},
      {{"-s"}, &coded, "coded", "", 0},
      {{"-sS"}, &coded, "coded", "", 0},  // a warning is no error
      {{"-s", "--bearer", "t0ken"}, &missing, "gone", "", 6},
      {{"-s", "-d", "@no-such-file"}, &missing, "", "", 2},  // the run's usage errors too
      {{"-is"},
       &missing,
       "HTTP 404 Not Found\nContent-Type: text/plain\nContent-Length: 4\n\ngone",
       "",
       6},
  };
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(c.arguments);
    if (c.answer != nullptr && c.exitCode != 2) server.enqueue(*c.answer);  // 2: nothing sent
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(c.answer != nullptr ? server.url("/quiet") : closed.url());
    const ProgramResult result = RunRestclient(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << shown << "\n" << Shown(result);
    EXPECT_EQ(result.out, c.out) << shown;
    if (c.err.empty() || c.err.ends_with('\n')) {
      EXPECT_EQ(result.err, c.err) << shown;
    } else {  // the start of the one line
      EXPECT_TRUE(result.err.starts_with(c.err)) << shown << "\n" << result.err;
      EXPECT_EQ(LineCount(result.err), 1u) << shown << "\n" << result.err;
    }
  }
}

// -v is asked for by name: -s leaves it; a command line that cannot be read
// is said even with -s (nothing was sent).
TEST(RestclientQuiet, VerboseAndMistakesOfTheCommandLineStay) {
  LoopbackServer server;
  ScriptedResponse missing = ScriptedResponse::Text(404, "gone");
  missing.reason = "Not Found";
  server.enqueue(missing);
  const ProgramResult verbose = RunRestclient({"-sv", server.url("/v")});
  EXPECT_EQ(verbose.exitCode, 6) << Shown(verbose);
  EXPECT_EQ(verbose.out, "gone");
  EXPECT_NE(verbose.err.find("\n< HTTP 404 Not Found\n"), std::string::npos) << verbose.err;
  EXPECT_EQ(verbose.err.find("restclient:"), std::string::npos) << verbose.err;

  const ProgramResult mistake = RunRestclient({"-s", "--no-such-option", server.url("/v")});
  EXPECT_EQ(mistake.exitCode, 2);
  EXPECT_EQ(mistake.err, "restclient: unknown option '--no-such-option' (see restclient --help)\n");
  EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
}  // namespace RESTClient::test
