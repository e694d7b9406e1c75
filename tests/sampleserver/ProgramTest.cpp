// The restclient-sample-server program: started on a free port, found by
// its first line, answering with the settings installed beside it, logging
// no secret, and stopped by its PID.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>

#include "InProcessServer.h"
#include "ListenAddress.h"
#include "ServerOptions.h"
#include "Settings.h"
#include "support/ChildProcess.h"

namespace RESTClient::sampleserver::test {
namespace {

using RESTClient::test::ProgramResult;
using RESTClient::test::RunningProgram;

// The settings file that the build puts beside the program, as the program
// names the path it found itself at.
#if defined(_WIN32)
constexpr const char* kBesideTheProgram = "\\bin\\sample-server.conf";
#else
// Searched for inside the log, so the directories in front of it may be anything.
constexpr const char* kBesideTheProgram = "/bin/sample-server.conf";
#endif

// The base URL from the first line of output.
std::string BaseUrl(RunningProgram& server) {
  // No line means that the program wrote none to its output. The empty result tells the caller,
  // which asserts on it before using the URL.
  const std::optional<std::string> first = server.readLine();
  if (!first) return "";
  std::smatch match;
  // The whole line must match, and the port may not start with 0: with "--port 0" the program has
  // to report the port it really got.
  if (!std::regex_match(*first, match,
                        std::regex(R"(listening on (http://127\.0\.0\.1:[1-9][0-9]*))"))) {
    // ASSERT macros return no value and cannot be used in a function that returns a string, so the
    // failure is recorded and "" returned.
    ADD_FAILURE() << *first;
    return "";
  }
  return match[1];
}

TEST(Program, ServesWithTheSettingsBesideItAndLogsNoSecret) {
  std::string error;
  // The test reads the demo settings itself to learn the client's secret and the user's password,
  // which it needs both to log in and to search the log for.
  const std::optional<Settings> demo = LoadSettings(SAMPLE_DEMO_SETTINGS, error);
  ASSERT_TRUE(demo) << error;
  const ClientSettings* client = demo->findClient("demo-client");
  ASSERT_NE(client, nullptr);
  // The secret is optional, and it is dereferenced below.
  ASSERT_TRUE(client->secret);
  const UserSettings* user = demo->findUser("alice");
  ASSERT_NE(user, nullptr);

  // No --settings here, so the program has to find the file beside itself.
  RunningProgram server(SAMPLE_SERVER_PROGRAM, {"--port", "0", "--lifetime", "120"});
  const std::string base = BaseUrl(server);
  ASSERT_FALSE(base.empty());

  const HeaderField form{"Content-Type", "application/x-www-form-urlencoded"};
  const Fetched token =
      Send({"POST",
            base + "/oauth/token",
            {form, {"Authorization", BasicCredentials("demo-client", *client->secret)}},
            "grant_type=password&username=alice&password=" + FormEncode(user->password)});
  ASSERT_EQ(token.status, 200) << token.body;
  const std::string accessToken = ParsedJson(token.body).value("access_token", "");
  // A wrong secret is sent on purpose: it puts a 401 into the log, and the refused attempt counts
  // as an exchange too, which makes token_exchanges 2 below.
  const Fetched wrong = Send({"POST",
                              base + "/oauth/token",
                              {form, {"Authorization", BasicCredentials("demo-client", "guess")}},
                              "grant_type=client_credentials"});
  EXPECT_EQ(wrong.status, 401);
  const Fetched items =
      Send({"GET", base + "/protected/items", {{"Authorization", "Bearer " + accessToken}}, {}});
  EXPECT_EQ(items.status, 200);
  EXPECT_EQ(ParsedJson(Send({"GET", base + "/stats", {}, {}}).body)["token_exchanges"], 2);

  // The log is checked only after the program has ended, when its output is complete. SIGTERM must
  // lead to an orderly exit with code 0.
  const ProgramResult ended = server.stop(SIGTERM);
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_EQ(ended.out, "");  // nothing after the first line
  EXPECT_NE(ended.err.find(kBesideTheProgram + std::string(" (clients: 4, users: 1)")),
            std::string::npos)
      << ended.err;
  // The newline right after the status proves that nothing else, such as a parameter, follows it
  // on the line.
  for (const char* line : {"POST /oauth/token 200\n", "POST /oauth/token 401\n",
                           "GET /protected/items 200\n", "GET /stats 200\n"}) {
    EXPECT_NE(ended.err.find(std::string("restclient-sample-server: ") + line), std::string::npos)
        << line << ended.err;
  }
  // The secret is searched for in its form-encoded spelling too, as that is how it travels. The
  // rejected "guess" must not show up either, nor the token that was issued.
  for (const std::string& secret : {*client->secret, user->password, accessToken,
                                    FormEncode(*client->secret), std::string("guess")}) {
    EXPECT_EQ(ended.err.find(secret), std::string::npos) << secret;
  }
}

TEST(Program, TakesSettingsAndAPortAndStopsOnSigint) {
  // No --port is given, so the port is the program's own choice and has to be read from its first
  // line.
  RunningProgram first(SAMPLE_SERVER_PROGRAM, {"--settings", SAMPLE_TEST_SETTINGS});
  const std::string base = BaseUrl(first);
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(Send({"GET", base + "/items/1", {}, {}}).status, 200);

  // Its port, asked for by a second server: taken, so that one fails.
  const std::string port = base.substr(base.rfind(':') + 1);
  // The first server still runs and holds the port. The second must fail before it prints a
  // "listening on" line, so reading its output gives nothing.
  RunningProgram second(SAMPLE_SERVER_PROGRAM,
                        {"--port", port, "--settings", SAMPLE_TEST_SETTINGS});
  EXPECT_EQ(second.readLine(), std::nullopt);
  const ProgramResult refused = second.wait();
  // A port that cannot be had ends with 1, while arguments or settings that cannot be used end
  // with 2 in the last test.
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "restclient-sample-server: cannot listen on 127.0.0.1:" + port + "\n");

  const ProgramResult ended = first.stop(SIGINT);
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  // The text stops after the number of clients, so the number of users is left open.
  EXPECT_NE(ended.err.find(std::string("settings from ") + SAMPLE_TEST_SETTINGS + " (clients: 5"),
            std::string::npos)
      << ended.err;
}

// Another loopback address than 127.0.0.1, so that nothing leaves the machine.
TEST(Program, ListensOnTheAddressOfBind) {
  RunningProgram server(SAMPLE_SERVER_PROGRAM, {"--bind", "127.0.0.2", "--lifetime", "60"});
  const std::optional<std::string> first = server.readLine();
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(
      std::regex_match(*first, std::regex(R"(listening on http://127\.0\.0\.2:[1-9][0-9]*)")))
      << *first;
  // Cuts off the words before the URL; the match above has shown that they are there.
  const std::string base = first->substr(std::string("listening on ").size());
  EXPECT_EQ(Send({"GET", base + "/stats", {}, {}}).status, 200);
  const ProgramResult ended = server.stop(SIGTERM);
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_EQ(ended.err.find("warning"), std::string::npos) << ended.err;
}

TEST(Program, AddressesAndTheirUrls) {
  for (const char* loopback : {"127.0.0.1", "127.1.2.3", "::1"}) {
    EXPECT_TRUE(IsLoopbackAddress(loopback)) << loopback;
  }
  for (const char* other : {"0.0.0.0", "10.0.0.1", "::", "::ffff:10.0.0.1", "localhost", ""}) {
    EXPECT_FALSE(IsLoopbackAddress(other)) << other;
  }
  EXPECT_EQ(ServerUrl("127.0.0.1", 8080), "http://127.0.0.1:8080");
  // An IPv6 address goes into brackets, so that its own colons are not mistaken for the one before
  // the port.
  EXPECT_EQ(ServerUrl("::1", 9), "http://[::1]:9");
  EXPECT_EQ(HostAndPort("10.1.2.3", 0), "10.1.2.3:0");
  std::string error;
  const std::optional<ServerOptions> options =
      ParseServerOptions({"--bind", "::1", "--port", "80"}, error);
  ASSERT_TRUE(options.has_value()) << error;
  EXPECT_EQ(options->address, "::1");
  EXPECT_EQ(options->port, 80);
  // With no arguments at all the options must still parse, and the server stays on loopback.
  EXPECT_EQ(ParseServerOptions({}, error)->address, "127.0.0.1");
}

TEST(Program, RefusesArgumentsAndSettingsItCannotUse) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Each message is only the start of what must be printed, so a row may leave out the end, as the
  // one for "127.0.0" does. The numbers sit just outside the range, such as 65536 for a port and 0
  // for a lifetime.
  const Case cases[] = {
      {{"--port", "65536"}, "--port 65536: give a port from 0 (a free one) to 65535 (see --help)"},
      {{"--port", "-1"}, "--port -1: give a port from 0 (a free one) to 65535 (see --help)"},
      {{"--port"}, "--port needs a value (see --help)"},
      {{"--lifetime", "0"}, "--lifetime 0: give whole seconds from 1 to 86400 (see --help)"},
      {{"--lifetime", "1.5"}, "--lifetime 1.5: give whole seconds from 1 to 86400 (see --help)"},
      {{"--settings", ""}, "--settings needs a file name (see --help)"},
      {{"--host", "0.0.0.0"}, "unknown argument '--host' (see --help)"},
      {{"--bind", "localhost"},
       "--bind localhost: give an IPv4 or IPv6 address, such as 127.0.0.1 or ::1 (see --help)"},
      {{"--bind", "127.0.0"}, "--bind 127.0.0: give an IPv4 or IPv6 address"},
      {{"--settings", "/nonexistent.conf"}, "cannot read /nonexistent.conf"},
  };
  for (const Case& c : cases) {
    RunningProgram server(SAMPLE_SERVER_PROGRAM, c.arguments);
    // Waits without sending a signal: the program has to end by itself.
    const ProgramResult ended = server.wait();
    EXPECT_EQ(ended.exitCode, 2) << c.message;
    // Complaints go to the error output only, so a reader of the first line never takes one for
    // the URL.
    EXPECT_EQ(ended.out, "") << c.message;
    EXPECT_TRUE(ended.err.starts_with("restclient-sample-server: " + c.message)) << ended.err;
    EXPECT_TRUE(ended.err.ends_with("\n")) << ended.err;
  }
  // Help that was asked for is no error: it goes to standard output and the exit code is 0.
  RunningProgram help(SAMPLE_SERVER_PROGRAM, {"--help"});
  const ProgramResult ended = help.wait();
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_TRUE(ended.out.starts_with("Usage: restclient-sample-server [--port N]")) << ended.out;
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
