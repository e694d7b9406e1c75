// HTTP Basic with -u USER[:PASSWORD] (or --user without --token-url): the
// password from after the ':' (with a warning), --password-file,
// RESTCLIENT_PASSWORD or the terminal, sent as RFC 7617 says in UTF-8;
// what may not go with it, and no run that shows the password.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FailureCheck.h"
#include "Quoted.h"
#include "RestclientProgram.h"
#include "TempFile.h"
#include "support/LoopbackServer.h"

#if !defined(_WIN32)
#include "support/TerminalProgram.h"
#endif

namespace RESTClient::test {
namespace {

using host::Quoted;

// The user id and password of an "Authorization: Basic ..." value, read
// back: nullopt for another scheme or no Base64.
std::optional<std::string> DecodedBasic(const std::optional<std::string>& authorization) {
  constexpr std::string_view kScheme = "Basic ";
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The scheme is matched with its exact case and one space.
  if (!authorization || !authorization->starts_with(kScheme)) return std::nullopt;
  const std::string_view encoded = std::string_view(*authorization).substr(kScheme.size());
  if (encoded.size() % 4 != 0) return std::nullopt;
  std::string decoded;
  // Collects 6 bits for each character and gives out a byte once 8 are there. For "YW", 24 and 22
  // make 24 * 64 + 22 = 1558 with 12 bits; shifted right by 4 that is 97, 'a', and 4 bits wait for
  // the next character. Older bits run off the top of the unsigned value, which does no harm, as
  // they have been given out already.
  uint32_t bits = 0;
  int count = 0;
  for (size_t at = 0; at < encoded.size(); ++at) {
    if (encoded[at] == '=') {
      // Padding may only be the last one or two characters, with nothing but '=' after the first.
      // Bits left over at that point are dropped: "YQ==" gives 'a' and leaves 4.
      if (encoded.size() - at > 2 || encoded.find_first_not_of('=', at) != std::string::npos) {
        return std::nullopt;
      }
      break;
    }
    const size_t value = kAlphabet.find(encoded[at]);
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      decoded += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return decoded;
}

// Compared with the whole of standard error, so the prefix and the line end belong to it. The text
// names the option as it was typed, which is why the --user=alice:x case spells out its own.
constexpr const char* kVisibleWarning =
    "restclient: warning: -u USER:PASSWORD shows the password to every user of this machine (in "
    "the process list); give it with --password-file F or RESTCLIENT_PASSWORD, or leave it out to "
    "type it\n";

class RestclientBasic : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the requests counted here are those of one
  // test.
  LoopbackServer server;
};

TEST_F(RestclientBasic, TheUserAndPasswordGoOutAsRfc7617Says) {
  // The CR, the LF and the second line must all stay out of the password: the cases expect just
  // "pw from file".
  const TempFile file("pw from file\r\nsecond line\n");
  const std::string fromVariable = "RESTCLIENT_PASSWORD=pw:from variable";
  // "Jürgen" and "pässword €" in UTF-8.
  const std::string user = "J\xC3\xBCrgen";
  // A hex escape runs on for as long as hex digits follow. It ends here because 's' is none; a
  // letter from a to f in that place would be taken into the escape.
  const std::string password = "p\xC3\xA4ssword \xE2\x82\xAC";
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string pair;  // user ":" password as they went out
    std::string err;
  };
  const Case cases[] = {
      {{"-u", "alice:wonder land"}, {}, "alice:wonder land", kVisibleWarning},
      // The user id ends at the first ':'; the password may hold more.
      {{"-ualice:a:b:c"}, {}, "alice:a:b:c", kVisibleWarning},
      {{"-u", user + ":" + password}, {}, user + ":" + password, kVisibleWarning},
      // An empty password is no secret to warn about.
      {{"-u", "alice:"}, {}, "alice:", ""},
      {{"-u", "alice", "--password-file", file.path()}, {}, "alice:pw from file", ""},
      {{"--user", "alice", "--password-file=" + file.path()}, {}, "alice:pw from file", ""},
      {{"--user=alice:x"},
       {},
       "alice:x",
       "restclient: warning: --user USER:PASSWORD shows the password to every user of this "
       "machine (in the process list); give it with --password-file F or RESTCLIENT_PASSWORD, or "
       "leave it out to type it\n"},
      {{"-u", "alice"}, {fromVariable}, "alice:pw:from variable", ""},
      // The file wins over the variable.
      {{"-u", "alice", "--password-file", file.path()}, {fromVariable}, "alice:pw from file", ""},
  };
  // The checks are EXPECT, not ASSERT, so one failing case does not hide the rest; the arguments
  // in the message tell which case it was.
  for (const Case& c : cases) {
    RunSettings settings;
    settings.environment = c.environment;
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back(server.url("/basic"));
    const ProgramResult result = RunRestclient(arguments, settings);
    const std::string shown = testing::PrintToString(c.arguments) + "\n" + Shown(result);
    EXPECT_EQ(result.exitCode, 0) << shown;
    EXPECT_EQ(result.err, c.err) << shown;
    const RecordedRequest request = server.last();
    // One header exactly: a second Authorization line would go unnoticed if only the value were
    // compared.
    EXPECT_EQ(request.headerCount("Authorization"), 1u) << shown;
    // A header that is missing or cannot be decoded gives nullopt, which differs from the expected
    // pair and fails the check without a crash.
    EXPECT_EQ(DecodedBasic(request.header("Authorization")), c.pair) << shown;
  }
}

TEST_F(RestclientBasic, VerboseShowsTheSchemeButNeverThePassword) {
  const TempFile file("s3cret-pw\n");
  const ProgramResult result =
      RunRestclient({"-v", "-u", "alice", "--password-file", file.path(), server.url("/basic")});
  EXPECT_EQ(result.exitCode, 0) << Shown(result);
  // The bytes E2 80 A6 are the ellipsis U+2026, which stands in the trace where the credentials
  // would be.
  EXPECT_NE(result.err.find("> Authorization: Basic \xE2\x80\xA6\n"), std::string::npos)
      << result.err;
  const std::string encoded = *server.last().header("Authorization");
  // The Base64 text is looked for as well as the password, since anyone can decode it. substr(6)
  // skips "Basic ", which is 6 characters long.
  for (const std::string& secret : {std::string("s3cret-pw"), encoded.substr(6)}) {
    EXPECT_EQ(result.err.find(secret), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find(secret), std::string::npos) << result.out;
  }
}

TEST_F(RestclientBasic, APasswordThatCannotGoIsAUsageErrorThatHidesIt) {
  const TempFile tab("abc\tdef\n");
  // A file with nothing but a line end has an empty first line, which is refused and not sent as
  // an empty password.
  const TempFile empty("\n");
  struct Case {
    FailureCase failure;
    std::vector<std::string> environment;
  };
  // Each secret in these cases contains "abc" or "zz", the two strings that the loop below
  // searches for in the output. A new case needs a secret with one of them, or the search proves
  // nothing.
  const Case cases[] = {
      {{{"-u", "alice", "--password-file", tab.path()},
        2,
        "the password of --password-file " + Quoted(tab.path()) +
            " holds a control character, which HTTP Basic does not allow\n"},
       {}},
      {{{"-u", "alice", "--password-file", empty.path()},
        2,
        "--password-file " + Quoted(empty.path()) + ": the first line is empty\n"},
       {}},
      {{{"-u", "alice"},
        2,
        "the environment variable RESTCLIENT_PASSWORD holds a control character, which HTTP "
        "Basic does not allow\n"},
       {"RESTCLIENT_PASSWORD=abc\x01"}},
      {{{"-u", "alice:abc"},
        2,
        "-u and RESTCLIENT_BEARER_TOKEN both set the Authorization header; give one (unset "
        "RESTCLIENT_BEARER_TOKEN for this run)\n"},
       {"RESTCLIENT_BEARER_TOKEN=zz"}},
      {{{"-u", "alice:abc\x7F"},
        2,
        "-u: the password holds a control character, which HTTP Basic does not allow (see "
        "restclient --help)\n"},
       {}},
  };
  for (const Case& c : cases) {
    RunSettings settings;
    settings.environment = c.environment;
    std::vector<std::string> arguments = c.failure.arguments;
    arguments.push_back(server.url("/basic"));
    const ProgramResult result = RunRestclient(arguments, settings);
    ExpectFailure(c.failure, result);
    // The whole of standard error is compared, so the cases with alice:abc also show that no
    // warning about a visible password is printed beside the error.
    EXPECT_EQ(result.err, "restclient: " + c.failure.message);
    for (const char* secret : {"abc", "zz"}) {
      EXPECT_EQ(result.err.find(secret), std::string::npos) << result.err;
    }
  }
  // Checked once after the loop, as the count covers the runs of all cases.
  EXPECT_EQ(server.requestCount(), 0u) << "a usage error sends nothing";
}

TEST_F(RestclientBasic, ThePasswordIsTypedOnTheTerminalWithoutEcho) {
#if defined(_WIN32)
  // The other branch cannot be compiled here, because TerminalProgram.h is included only outside
  // Windows.
  GTEST_SKIP() << "the tests' pseudo-terminal is Linux's; on Windows the prompt reads the "
                  "console, which the tests do not drive";
#else
  TerminalSettings settings;
  settings.inputOnTerminal = true;
  settings.input = "typed s3cret\n";
  // This is the end of the prompt that is checked in full below; the two have to change together.
  settings.typeAfter = "(HTTP Basic): ";
  const TerminalResult result =
      RunOnTerminal(RESTCLIENT_PROGRAM, {"-u", "alice", server.url("/basic")}, settings);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // With echo on, "typed s3cret" would stand between the prompt and the line end.
  EXPECT_EQ(result.terminal, "Password for 'alice' (HTTP Basic): \n");
  EXPECT_EQ(result.err, "");
  // The space inside the typed line is kept, while the line end that finishes it is not part of
  // the password.
  EXPECT_EQ(DecodedBasic(server.last().header("Authorization")), "alice:typed s3cret");
#endif
}

}  // namespace
}  // namespace RESTClient::test
