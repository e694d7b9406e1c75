// The elapsed-time indicator of a long request: on a terminal's stderr
// only, erased before anything else is written there.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "RestclientProgram.h"
#include "support/LoopbackServer.h"
#if !defined(_WIN32)
#include "support/TerminalProgram.h"
#endif

namespace RESTClient::test {
namespace {

constexpr std::chrono::milliseconds kSlow{1500};

ScriptedResponse SlowAnswer(int status, const std::string& body) {
  ScriptedResponse response = ScriptedResponse::Text(status, body);
  response.delay = kSlow;
  return response;
}

#if !defined(_WIN32)
// The lines of the indicator, then its erasure, then `after`: nothing
// else, and the spaces as wide as the last line (its ellipsis one column).
void ExpectIndicatorThen(const std::string& shown, const std::string& after) {
  static const std::regex indicator(
      "((\r"
      "receiving\xE2\x80\xA6 [0-9]+ s)+)\r( +)\r");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(shown, match, indicator)) << testing::PrintToString(shown);
  EXPECT_EQ(match.position(0), 0) << testing::PrintToString(shown);
  EXPECT_TRUE(match[1].str().starts_with("\rreceiving\xE2\x80\xA6 1 s"));
  const std::string lines = match[1];
  const size_t lastWidth = lines.size() - lines.rfind('\r') - 1 - 2;
  EXPECT_EQ(match[3].length(), static_cast<long>(lastWidth)) << testing::PrintToString(shown);
  EXPECT_EQ(match.suffix().str(), after);
}

#endif

TEST(RestclientElapsedIndicator, OnATerminalALongRequestShowsItsTimeThenErasesIt) {
#if defined(_WIN32)
  GTEST_SKIP() << "the tests have a pseudo-terminal on Linux only; on Windows the command asks "
                  "GetConsoleMode whether stderr is a console";
#else
  LoopbackServer server;
  TerminalSettings onTerminal;
  onTerminal.errorsOnTerminal = true;

  server.enqueue(SlowAnswer(200, "done"));
  const TerminalResult plain = RunOnTerminal(RESTCLIENT_PROGRAM, {server.url("/")}, onTerminal);
  EXPECT_EQ(plain.exitCode, 0) << plain.terminal;
  EXPECT_EQ(plain.out, "done");
  ExpectIndicatorThen(plain.terminal, "");

  // The messages and the -v lines come after the erasure.
  server.enqueue(SlowAnswer(404, "gone"));
  const TerminalResult failed = RunOnTerminal(RESTCLIENT_PROGRAM, {server.url("/")}, onTerminal);
  EXPECT_EQ(failed.exitCode, 6) << failed.terminal;
  ExpectIndicatorThen(failed.terminal, "restclient: the server answered 404 Not Found\n");
  server.enqueue(SlowAnswer(200, "done"));
  const TerminalResult verbose =
      RunOnTerminal(RESTCLIENT_PROGRAM, {"-v", server.url("/v")}, onTerminal);
  EXPECT_EQ(verbose.exitCode, 0) << verbose.terminal;
  const size_t request = verbose.terminal.find("> GET " + server.url("/v") + "\n");
  ASSERT_NE(request, std::string::npos) << verbose.terminal;
  ExpectIndicatorThen(verbose.terminal.substr(0, request), "");
  EXPECT_EQ(verbose.terminal.find("receiving", request), std::string::npos) << verbose.terminal;

  // A table retrieval and a token request are requests too.
  ScriptedResponse rows = SlowAnswer(200, "[{\"a\":1}]");
  rows.headers = {{"Content-Type", "application/json"}};
  server.enqueue(rows);
  const TerminalResult table =
      RunOnTerminal(RESTCLIENT_PROGRAM, {"--json", server.url("/rows")}, onTerminal);
  EXPECT_EQ(table.exitCode, 0) << table.terminal;
  EXPECT_EQ(table.out, "[{\"a\":1}]\n");
  ExpectIndicatorThen(table.terminal, "");
#endif
}

// Nothing of it with -s, for a fast request, or where stderr is no terminal.
TEST(RestclientElapsedIndicator, NothingOfItElsewhere) {
  LoopbackServer server;
#if !defined(_WIN32)
  TerminalSettings onTerminal;
  onTerminal.errorsOnTerminal = true;
  server.enqueue(SlowAnswer(200, "done"));
  const TerminalResult silent =
      RunOnTerminal(RESTCLIENT_PROGRAM, {"-s", server.url("/")}, onTerminal);
  EXPECT_EQ(silent.exitCode, 0);
  EXPECT_EQ(silent.terminal, "");
  EXPECT_EQ(silent.out, "done");
  server.enqueue(ScriptedResponse::Text(200, "fast"));
  const TerminalResult fast = RunOnTerminal(RESTCLIENT_PROGRAM, {server.url("/")}, onTerminal);
  EXPECT_EQ(fast.terminal, "");
  EXPECT_EQ(fast.out, "fast");
  TerminalSettings outputOnTerminal;
  outputOnTerminal.outputOnTerminal = true;
  server.enqueue(SlowAnswer(200, "done"));
  const TerminalResult toFile =
      RunOnTerminal(RESTCLIENT_PROGRAM, {server.url("/")}, outputOnTerminal);
  EXPECT_EQ(toFile.terminal, "done");
  EXPECT_EQ(toFile.err, "");
#endif
  server.enqueue(SlowAnswer(200, "done"));
  const ProgramResult piped = RunRestclient({server.url("/")});
  EXPECT_EQ(piped.exitCode, 0) << Shown(piped);
  EXPECT_EQ(piped.out, "done");
  EXPECT_EQ(piped.err, "");
}

}  // namespace
}  // namespace RESTClient::test
