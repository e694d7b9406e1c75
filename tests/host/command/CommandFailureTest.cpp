// How restclient fails: one line on stderr that names the status code and
// its meaning, and the exit code of its kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FailureCheck.h"
#include "LibraryFiles.h"
#include "Quoted.h"
#include "RestclientProgram.h"
#include "TempFile.h"
#include "support/LoopbackServer.h"

namespace RESTClient::test {
namespace {

using host::Quoted;
namespace fs = std::filesystem;

// The module and the libraries that it links: the shared runtime library,
// and on Linux the platform layer (on Windows a part of the module).
constexpr const char* kModuleAndItsLibraries[] = {MODULE_PATH, SHARED_RUNTIME_PATH,
#if !defined(_WIN32)
                                                  PLATFORM_LIBRARY_PATH
#endif
};

// The program that runs the module of `folder`. On Windows a copy of it in
// that folder: the loader also looks for a library in the program's own
// folder, where the build keeps every component.
std::string ProgramFor(const fs::path& folder) {
#if defined(_WIN32)
  const fs::path copy = folder / fs::path(RESTCLIENT_PROGRAM).filename();
  fs::copy_file(RESTCLIENT_PROGRAM, copy);
  return copy.string();
#else
  (void)folder;
  return RESTCLIENT_PROGRAM;
#endif
}

class RestclientFailure : public ::testing::Test {
 protected:
  // Each case, run against the server, fails as it says, prints nothing on
  // stdout, and nothing reaches the server.
  template <size_t N>
  void ExpectRefusedBeforeSending(const FailureCase (&cases)[N]) {
    for (const FailureCase& c : cases) {
      std::vector<std::string> arguments = c.arguments;
      arguments.push_back(server.url("/"));
      const ProgramResult result = RunRestclient(arguments);
      ExpectFailure(c, result);
      EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(server.requestCount(), 0u);
  }

  LoopbackServer server;
};

TEST_F(RestclientFailure, RefusedHeaderIsAUsageErrorAndSendsNothing) {
  const FailureCase cases[] = {
      {{"-H", "X-Bad: a\rb"},
       2,
       "-H 'X-Bad: a\\rb' refused: -106: invalid header name or value (header names are HTTP "
       "tokens; values may not hold control characters other than tab)\n"},
      {{"-H", "X-Escape: \x1b[31mred"}, 2, "-H 'X-Escape: \\x1B[31mred' refused: -106"},
      {{"-H", "X-Tab: a\tb", "-H", "X-Delete: a\x7F"}, 2, "-H 'X-Delete: a\\x7F' refused: -106"},
      {{"-H", "X-Ok: 1", "-H", "X-Bad: a\nX-Injected: 1"},
       2,
       "-H 'X-Bad: a\\nX-Injected: 1' refused: -106"},
      {{"-H", "Bad Name: 1"}, 2, "-H 'Bad Name: 1' refused: -106"},
      {{"-H", "X-Bad : 1"}, 2, "-H 'X-Bad : 1' refused: -106"},
  };
  ExpectRefusedBeforeSending(cases);
}

// A method that is no HTTP token, and HEAD with a body, never go out.
TEST_F(RestclientFailure, ABadMethodOrAHeadWithABodyIsAUsageErrorAndSendsNothing) {
  const std::string noMethod =
      " is no method: a method is a word of letters, digits and !#$%&'*+-.^_`|~ (no spaces), "
      "such as GET, PUT or DELETE (see restclient --help)\n";
  const std::string noBody = " does not go with it (see restclient --help)\n";
  const FailureCase cases[] = {
      {{"-X", "BAD METHOD"}, 2, "-X 'BAD METHOD'" + noMethod},
      {{"--request=GET\r\n"}, 2, "--request 'GET\\r\\n'" + noMethod},
      {{"-X(GET)"}, 2, "-X '(GET)'" + noMethod},
      {{"-vX", "G/T"}, 2, "-X 'G/T'" + noMethod},
      {{"-X", "HEAD", "-d", "x"},
       2,
       "-X HEAD asks for the head alone and sends no body; -d" + noBody},
      {{"-d", "", "-XHEAD"}, 2, "-X HEAD asks for the head alone and sends no body; -d" + noBody},
      {{"-X", "HEAD", "--data-binary", "@-"},
       2,
       "-X HEAD asks for the head alone and sends no body; --data-binary" + noBody},
      {{"--submit", "rows.json", "-X", "HEAD"},
       2,
       "-X HEAD asks for the head alone and sends no body; --submit" + noBody},
  };
  ExpectRefusedBeforeSending(cases);
  // A method of other token characters goes out as given; HEAD without a
  // body too.
  for (const char* method : {"M-SEARCH", "HEAD", "x~y"}) {
    const ProgramResult sent = RunRestclient({"-X", method, server.url("/")});
    EXPECT_EQ(sent.exitCode, 0) << Shown(sent);
    EXPECT_EQ(server.last().method, method);
  }
}

TEST_F(RestclientFailure, TransportFailuresExitWith3) {
  const ClosedPort closed;
  const FailureCase cases[] = {
      {{closed.url()},
       3,
       "-102: could not connect to the server (is the server running, and is the URL's port "
       "right?)\n"},
      // Names under .invalid fail without a lookup.
      {{"http://nowhere.invalid/"},
       3,
       "-101: host name could not be resolved (check the host name in the URL)\n"},
      {{"ftp://127.0.0.1/"}, 3, "-108: malformed URL or unsupported scheme (the URL must start"},
      {{"not a url"}, 3, "-108: malformed URL"},
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, ConnectionLostAfterTheRequestExitsWith3) {
  ScriptedResponse hangUp;
  hangUp.closeWithoutAnswer = true;
  server.setDefaultResponse(hangUp);
  const ProgramResult result = RunRestclient({server.url("/")});
  ExpectFailure({{}, 3, "-111: connection lost while sending or receiving"}, result);
  EXPECT_EQ(result.out, "");
}

TEST_F(RestclientFailure, UndecodableBodiesExitWith4AfterTheResponseHead) {
  ScriptedResponse notGzip = ScriptedResponse::Text(200, "plain, not gzip");
  notGzip.headers.push_back({"Content-Encoding", "gzip"});
  server.enqueue(notGzip);
  server.enqueue(ScriptedResponse::Text(404, "x", "text/plain; charset=x-no-such-charset"));
  struct Case {
    FailureCase failure;
    std::string out;
  };
  const Case cases[] = {
      {{{"-i", server.url("/")},
        4,
        "-7: the gzip-coded response cannot be decompressed (the response says gzip, but its "
        "body is no valid gzip data)\n"},
       "HTTP 200 OK\nContent-Type: text/plain\nContent-Encoding: gzip\nContent-Length: 15\n\n"},
      {{{server.url("/")},
        4,
        "-15: the charset is unknown or the body holds an invalid sequence (the response's body "
        "does not match its charset, or the charset is unknown)\n"},
       ""},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunRestclient(c.failure.arguments);
    ExpectFailure(c.failure, result);
    EXPECT_EQ(result.out, c.out);
  }
}

TEST_F(RestclientFailure, AGzipBodyOverTheOutputLimitSaysWhichLimit) {
  // gzip of "Grüße, gzip!\n" (15 bytes), against a limit of 8 bytes.
  const std::string gzipped(
      "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\x73\x2F\x3A\xBC\xE7\xF0\xFC\x54\x1D\x85\xF4\xAA"
      "\xCC\x02\x45\x2E\x00\xAC\x34\x9C\xFB\x0F\x00\x00\x00",
      35);
  ScriptedResponse response = ScriptedResponse::Text(200, gzipped, "text/plain; charset=utf-8");
  response.headers.push_back({"Content-Encoding", "gzip"});
  server.enqueue(response);
  RunSettings settings;
  settings.environment = {"RESTCLIENT_GZIP_OUTPUT_LIMIT=8"};
  const ProgramResult result = RunRestclient({server.url("/")}, settings);
  ExpectFailure({{},
                 4,
                 "-16: the gzip-coded response decodes to more than the gzip output limit (the "
                 "limit is 256 MiB unless RESTCLIENT_GZIP_OUTPUT_LIMIT (bytes) sets another)\n"},
                result);
  EXPECT_EQ(result.out, "");
}

TEST_F(RestclientFailure, UnconvertibleRequestBodiesExitWith4AndSendNothing) {
  const FailureCase cases[] = {
      {{"-H", "Content-Type: text/plain; charset=x-no-such-charset", "-d", "x", server.url("/")},
       4,
       "-15: the charset is unknown or the body holds an invalid sequence (check the charset "
       "that Content-Type names; nothing was sent)\n"},
      // Not one character of the body exists in ISO-8859-1.
      {{"-H", "Content-Type: text/plain; charset=ISO-8859-1", "-d", "\xE3\x81\x93\xE3\x82\x93",
        server.url("/")},
       4,
       "-14: a body cannot be converted between its charset and UTF-16 (no character of"},
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, UsageErrorsExitWith2AndSendNothing) {
  const TempFile withNul(std::string("a\0b", 3));
  const TempFile notUtf8("caf\xE9");
  const std::string url = server.url("/");
  const FailureCase cases[] = {
    {{},
     2,
     "no URL given; for example: restclient -i http://127.0.0.1:8080/hello (see "
     "restclient --help)\n"},
    {{"--bogus", url}, 2, "unknown option '--bogus' (see restclient --help)\n"},
#if !defined(_WIN32)  // a Windows argument is UTF-16 text: it holds no bytes that are no UTF-8
    {{"-H", "X-A: \xFF", url}, 2, "-H 'X-A: \\xFF' is not valid UTF-8"},
#endif
    {{"-d", "@/nonexistent/body.json", url},
     2,
     "cannot open the body file '/nonexistent/body.json': No such file or directory\n"},
    {{"-d", "@" + withNul.path(), url},
     2,
     "the body file " + Quoted(withNul.path()) + " holds a NUL"},
    {{"-d", "@" + notUtf8.path(), url},
     2,
     "the body file " + Quoted(notUtf8.path()) + " is not valid UTF-8"},
#if defined(_WIN32)
    {{"-d", "@" + testing::TempDir(), url}, 2, "cannot open the body file"},  // no folder opens
#else
    {{"-d", "@" + testing::TempDir(), url}, 2, "cannot read the body file"},
#endif
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
  RunSettings invalidInput;
  invalidInput.input = "\xC3";
  ExpectFailure({{}, 2, "standard input (-d @-) is not valid UTF-8"},
                RunRestclient({"-d", "@-", url}, invalidInput));
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, ModuleThatCannotBeLoadedExitsWith5) {
  const TempFile notALibrary("not a shared library");
  const std::string missing = std::string("/nonexistent/") + host::kModuleFile;
  const FailureCase cases[] = {
      {{"--module", missing},
       5,
#if defined(_WIN32)
       // The system's text (error 126) differs between versions of Windows.
       "cannot load the module: " + missing + ": "},
#else
       "cannot load the module: " + missing +
           ": cannot open shared object file: No such file or directory (build it with "
           "scripts/build, or give its path with --module PATH)\n"},
#endif
      {{"--module", notALibrary.path()}, 5, "cannot load the module: " + notALibrary.path()},
      {{"--module", SHARED_RUNTIME_PATH},
       5,
       Quoted(SHARED_RUNTIME_PATH) + " exports no CreateRestClient; --module must name " +
           host::kModuleFile + "\n"},
#if !defined(_WIN32)
      // Loaded lazily, it must still fail at load, not crash when called.
      {{"--module", UNRESOLVED_MODULE_PATH},
       5,
       "cannot load the module: " + std::string(UNRESOLVED_MODULE_PATH) +
           ": undefined symbol: RestclientTestFunctionNoLibraryDefines (build it with "
           "scripts/build, or give its path with --module PATH)\n"},
#endif
  };
  ExpectRefusedBeforeSending(cases);
}

TEST_F(RestclientFailure, ModuleWithoutItsTransportExitsWith5) {
  // The module and what it links, in a folder without the transport component.
  const TempFolder temp;
  const fs::path& folder = temp.path();
  for (const char* library : kModuleAndItsLibraries) {
    fs::copy_file(library, folder / fs::path(library).filename());
  }
  const std::string module = (folder / fs::path(MODULE_PATH).filename()).string();
  const ProgramResult result =
      RunProgram(ProgramFor(folder), {"--module", module, server.url("/")});
  ExpectFailure({{},
                 5,
                 "the module has no HTTP transport: " + std::string(host::kTransportFile) +
                     " must lie beside it, in " + Quoted(folder.string()) + "\n"},
                result);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, ModuleWithoutTheComponentsForTokensAndTablesExitsWith5) {
  // The module with its transport, but neither the OAuth nor the data-bound
  // object component.
  const TempFolder temp;
  const fs::path& folder = temp.path();
  for (const char* library : kModuleAndItsLibraries) {
    fs::copy_file(library, folder / fs::path(library).filename());
  }
  fs::copy_file(TRANSPORT_PATH, folder / fs::path(TRANSPORT_PATH).filename());
  const std::string module = (folder / fs::path(MODULE_PATH).filename()).string();
  const std::string program = ProgramFor(folder);
  const TempFile secret("s\n");
  const std::vector<std::string> token = {"--token-url", server.url("/token"),   "--client-id",
                                          "c",           "--client-secret-file", secret.path()};
  server.setDefaultResponse(ScriptedResponse::Text(200, "[]", "application/json"));
  const std::string oauth =
      "the module has no OAuth component: " + std::string(host::kOAuthComponentFile) +
      " must lie beside it, in " + Quoted(folder.string()) + "\n";
  const std::string gridlet =
      "the module has no data-bound object component: " + std::string(host::kGridletComponentFile) +
      " must lie beside it, in " + Quoted(folder.string()) + "\n";
  struct Case {
    std::vector<std::string> arguments;  // after --module and the token options
    bool withToken;
    std::string message;
    size_t sent;  // requests that came to the server, in all
  };
  const Case cases[] = {
      {{"--token"}, true, oauth, 0},
      {{server.url("/items")}, true, oauth, 0},
      {{"--table", server.url("/items")}, false, gridlet, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--module", module};
    if (c.withToken) arguments.insert(arguments.end(), token.begin(), token.end());
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ExpectFailure({arguments, 5, c.message}, RunProgram(program, arguments));
    EXPECT_EQ(server.requestCount(), c.sent);
  }
}

TEST_F(RestclientFailure, OutputThatCannotBeWrittenExitsWith1) {
  server.enqueue(ScriptedResponse::Text(200, "body"));
  RunSettings refused;
  refused.outputRefused = true;
  const ProgramResult result = RunRestclient({server.url("/")}, refused);
#if defined(_WIN32)
  // The C runtime's errno for a pipe without a reader: EPIPE, under Wine EINVAL.
  const std::string reason;
#else
  const std::string reason = "No space left on device\n";
#endif
  ExpectFailure({{}, 1, "cannot write the output: " + reason}, result);
}

}  // namespace
}  // namespace RESTClient::test
