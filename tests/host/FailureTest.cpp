// How restclient fails: one line on stderr that names the status code and
// its meaning, and the exit code of its kind.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "RestclientProgram.h"
#include "TempFile.h"
#include "support/LoopbackServer.h"

namespace RESTClient::test {
namespace {

namespace fs = std::filesystem;

// These tests run the restclient program against a loopback server, a port that refuses
// connections, or a module that cannot be used, and check how it reports the failure. Most keep
// their cases in a table, run the program once per row and pass row and result to ExpectFailure,
// which checks the exit code, the start of stderr and its line count. Standard output is checked
// apart, because some failures come after the response head is printed. Where a failure must stop
// the request from going out, the server's request count is compared with zero after the last row.
size_t LineCount(const std::string& text) {
  // Counts line ends, not lines: "a\n" gives 1 and "a" gives 0, so a message without its final
  // newline does not pass as one line.
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A port on 127.0.0.1 that refuses connections: bound, never listening, and
// held so that nothing else takes it meanwhile.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves sin_port at 0, which asks the kernel to pick a free port;
    // getsockname then writes the chosen one back into the same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The order matters: bind needs a valid descriptor, and getsockname knows the port only once
    // bind has succeeded. The first failure skips the rest.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot bind a port on 127.0.0.1");
    }
    // The kernel reports the port in network byte order; without ntohs the URL would name another
    // port on a little-endian machine.
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { close(fd_); }
  // The object owns the descriptor, and a copy would close it a second time.
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

struct FailureCase {
  std::vector<std::string> arguments;
  // The tests below expect 1 for output that cannot be written, 2 for usage errors, 3 for
  // transport failures, 4 for bodies that cannot be converted or decoded, and 5 for a module that
  // cannot be used.
  int exitCode;
  std::string message;  // the whole stderr line after "restclient: ", or its start
};

// The message is compared as a prefix, so a row may give just the start of a long line; one that
// ends in "\n" pins the text up to the line end. The checks are EXPECTs, so a failing row reports
// all its differences and the loop goes on to the next row.
void ExpectFailure(const FailureCase& c, const ProgramResult& result) {
  const std::string shown = testing::PrintToString(c.arguments) + "\n" + Shown(result);
  EXPECT_EQ(result.exitCode, c.exitCode) << shown;
  EXPECT_TRUE(result.err.starts_with("restclient: " + c.message)) << shown;
  EXPECT_EQ(LineCount(result.err), 1u) << shown;
}

// GoogleTest builds a new fixture for each test, so every test has its own server, and the request
// count covers that test's runs alone.
class RestclientFailure : public ::testing::Test {
 protected:
  LoopbackServer server;
};

TEST_F(RestclientFailure, RefusedHeaderIsAUsageErrorAndSendsNothing) {
  // The rows hold the header options only; the loop appends the URL. CR and LF must come out
  // escaped in the message: a raw LF from the second row would split stderr into two lines and
  // fail the line count. That row also shows that a valid header before the bad one does not get a
  // request sent.
  const FailureCase cases[] = {
      {{"-H", "X-Bad: a\rb"},
       2,
       "-H 'X-Bad: a\\rb' refused: -106: invalid header name or value (header names are HTTP "
       "tokens; values may not hold CR, LF or NUL)\n"},
      {{"-H", "X-Ok: 1", "-H", "X-Bad: a\nX-Injected: 1"},
       2,
       "-H 'X-Bad: a\\nX-Injected: 1' refused: -106"},
      {{"-H", "Bad Name: 1"}, 2, "-H 'Bad Name: 1' refused: -106"},
      {{"-H", "X-Bad : 1"}, 2, "-H 'X-Bad : 1' refused: -106"},
  };
  for (const FailureCase& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(server.url("/"));
    const ProgramResult result = RunRestclient(arguments);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, TransportFailuresExitWith3) {
  // Must outlive the loop, since the port is held just as long as this object exists.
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
      {{"-X", "BAD METHOD", server.url("/")}, 3, "-107: invalid argument (-X takes an HTTP token"},
      {{"-X", "HEAD", "-d", "x", server.url("/")}, 3, "-107: invalid argument"},
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
  // Only the two -X rows name this server, so the zero shows that both were refused before a
  // request went out.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, ConnectionLostAfterTheRequestExitsWith3) {
  ScriptedResponse hangUp;
  // The server takes the request and then hangs up, so the expected code is -111 and not the -102
  // of a connection that was never made.
  hangUp.closeWithoutAnswer = true;
  server.setDefaultResponse(hangUp);
  const ProgramResult result = RunRestclient({server.url("/")});
  // The arguments in the case are left empty because the program has already run; ExpectFailure
  // uses them just for the text it shows when a check fails.
  ExpectFailure({{}, 3, "-111: connection lost while sending or receiving"}, result);
  EXPECT_EQ(result.out, "");
}

// The responses are queued in the order of the rows, so the two must be changed together. The
// first body claims gzip but is plain text; its Content-Length of 15 is the length of "plain, not
// gzip". With -i the whole head is printed before the failure, without it just the status line.
// Exit code 4 comes from the body, not from the 404.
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
       "HTTP 404 Not Found\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunRestclient(c.failure.arguments);
    ExpectFailure(c.failure, result);
    EXPECT_EQ(result.out, c.out);
  }
}

TEST_F(RestclientFailure, UnconvertibleRequestBodiesExitWith4AndSendNothing) {
  // The first row names an unknown charset (-15); the second names a known one that can hold
  // neither of the body's two characters (-14).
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
  // The length is given because a string built from the bare literal would stop at the NUL and
  // hold just "a".
  const TempFile withNul(std::string("a\0b", 3));
  // In UTF-8 the byte E9 opens a three-byte sequence, so at the end of the file it is incomplete.
  const TempFile notUtf8("caf\xE9");
  const std::string url = server.url("/");
  // The rows carry their own URL, because the first one must run with no arguments at all. The
  // last row names a folder, which can be opened but not read, hence "cannot read" where the
  // missing file gives "cannot open".
  const FailureCase cases[] = {
      {{},
       2,
       "no URL given; for example: restclient -i http://127.0.0.1:8080/hello (see "
       "restclient --help)\n"},
      {{"--bogus", url}, 2, "unknown option '--bogus' (see restclient --help)\n"},
      {{"-H", "X-A: \xFF", url}, 2, "-H 'X-A: \\xFF' is not valid UTF-8"},
      {{"-d", "@/nonexistent/body.json", url},
       2,
       "cannot open the body file '/nonexistent/body.json': No such file or directory\n"},
      {{"-d", "@" + withNul.path(), url}, 2, "the body file '" + withNul.path() + "' holds a NUL"},
      {{"-d", "@" + notUtf8.path(), url},
       2,
       "the body file '" + notUtf8.path() + "' is not valid UTF-8"},
      {{"-d", "@" + testing::TempDir(), url}, 2, "cannot read the body file"},
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
  RunSettings invalidInput;
  // C3 opens a two-byte sequence that the input never completes.
  invalidInput.input = "\xC3";
  ExpectFailure({{}, 2, "standard input (-d @-) is not valid UTF-8"},
                RunRestclient({"-d", "@-", url}, invalidInput));
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, ModuleThatCannotBeLoadedExitsWith5) {
  const TempFile notALibrary("not a shared library");
  // The rows fail at successive stages: no file at the path, a file that is no shared library, and
  // a real library that loads but lacks the CreateRestClient entry point.
  const FailureCase cases[] = {
      {{"--module", "/nonexistent/librestclientdll.so"},
       5,
       "cannot load the module: /nonexistent/librestclientdll.so: cannot open shared object "
       "file: No such file or directory (build it with scripts/build, or give its path with "
       "--module PATH)\n"},
      {{"--module", notALibrary.path()}, 5, "cannot load the module: " + notALibrary.path()},
      {{"--module", SHARED_RUNTIME_PATH},
       5,
       "'" SHARED_RUNTIME_PATH "' exports no CreateRestClient; --module must name "
       "librestclientdll.so\n"},
  };
  for (const FailureCase& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(server.url("/"));
    const ProgramResult result = RunRestclient(arguments);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, ModuleWithoutItsTransportExitsWith5) {
  // The module and what it links, in a folder without the transport component.
  const TempFolder temp;
  const fs::path& folder = temp.path();
  // Each library keeps its file name, as the module's dependencies are looked up by name. With
  // them present the load itself can succeed, and the expected failure is the later one about the
  // transport.
  for (const char* library : {MODULE_PATH, PLATFORM_LIBRARY_PATH, SHARED_RUNTIME_PATH}) {
    fs::copy_file(library, folder / fs::path(library).filename());
  }
  const std::string module = (folder / fs::path(MODULE_PATH).filename()).string();
  const ProgramResult result = RunRestclient({"--module", module, server.url("/")});
  ExpectFailure(
      {{},
       5,
       "the module has no HTTP transport: libtqhttpclient190.so must lie beside it, in '" +
           folder.string() + "'\n"},
      result);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RestclientFailure, OutputThatCannotBeWrittenExitsWith1) {
  server.enqueue(ScriptedResponse::Text(200, "body"));
  RunSettings toDevFull;
  // Each write to /dev/full fails with "no space left on device". The request itself succeeds, so
  // the error can come only from printing the answer.
  toDevFull.outputToDevFull = true;
  const ProgramResult result = RunRestclient({server.url("/")}, toDevFull);
  ExpectFailure({{}, 1, "cannot write the output: No space left on device\n"}, result);
}

}  // namespace
}  // namespace RESTClient::test
