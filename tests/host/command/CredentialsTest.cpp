// Where the secrets of a run come from: a file option wins over its
// environment variable, a file's first line counts, and what is unusable
// is a usage error that names the source but never the secret.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CommandFailure.h"
#include "CommandLine.h"
#include "Credentials.h"
#include "Quoted.h"
#include "TempFile.h"

namespace RESTClient::host {
namespace {

using test::TempFile;
using Variables = std::map<std::string, std::string>;

// No terminal to type a password at, unless `typed` says what is typed.
Credentials Load(const std::vector<std::string>& arguments, const Variables& variables,
                 const std::optional<std::string>& typed = std::nullopt,
                 std::string* prompt = nullptr) {
  // The real parser supplies the options, so the tests cover both steps together. A CommandFailure
  // from parsing would come out of Load just like one from LoadCredentials.
  const CommandLine line = ParseCommandLine(arguments);
  // Both callbacks capture references to the parameters of Load, which is sound as long as they
  // are called only while LoadCredentials runs.
  return LoadCredentials(
      line.options,
      [&variables](const char* name) -> const char* {
        // The map is const, so find is used, which also leaves an unset name unset.
        const auto found = variables.find(name);
        // Null means not set, as with getenv, while a variable set to "" yields an empty string;
        // the tests need both. The pointer refers into the caller's map and holds while that map
        // is unchanged.
        return found == variables.end() ? nullptr : found->second.c_str();
      },
      [&typed, prompt](const std::string& shown) {
        // Written only when a password is actually asked for, so an untouched string shows that no
        // prompt took place.
        if (prompt != nullptr) *prompt = shown;
        return typed;
      });
}

// No --grant-type, so this is the client_credentials grant. The rows complete it with --token or a
// URL.
const std::vector<std::string> kClient = {"--token-url", "http://h/token", "--client-id", "c"};
// The "u" at the end is the value of --user and not a URL, unlike the "u" in other rows.
const std::vector<std::string> kPassword = {"--token-url", "http://h/token", "--grant-type",
                                            "password",    "--user",         "u"};

// `first` is taken by value, so the shared argument lists above stay as they are for the next row.
std::vector<std::string> With(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

TEST(Credentials, EachSecretFromItsFileOrVariable) {
  // The first line ends before CR LF, so neither of these characters belongs to the secret, and
  // the second line is ignored.
  const TempFile secret("file-secret\r\nsecond line\n");
  // The blank before the line end is part of the password and has to survive; only the line end is
  // removed.
  const TempFile password("file password \n");
  // A file without any line end is accepted, and its whole content is the first line.
  const TempFile bearer("file-bearer");
  // With every variable set, a row shows not only which source is used but also which ones are
  // left alone.
  const Variables all = {{"RESTCLIENT_CLIENT_SECRET", "env-secret"},
                         {"RESTCLIENT_PASSWORD", "env-password"},
                         {"RESTCLIENT_BEARER_TOKEN", "env-bearer"}};
  using Text = std::optional<std::u16string>;
  struct Case {
    std::vector<std::string> arguments;
    Variables variables;
    Text clientSecret;
    Text password;
    Text bearerToken;
  };
  // The last three columns are client secret, password and bearer token. An empty variable counts
  // as unset, as the row with RESTCLIENT_BEARER_TOKEN="" shows. The Authorization header is
  // recognized in lower case too.
  const Case cases[] = {
      {With(kClient, {"--client-secret-file", secret.path(), "--token"}), all, u"file-secret",
       std::nullopt, std::nullopt},
      {With(kClient, {"--token"}), all, u"env-secret", std::nullopt, std::nullopt},
      {With(kPassword, {"--password-file", password.path(), "--token"}), all, std::nullopt,
       u"file password ", std::nullopt},
      // A public client: the secret of the environment goes with a client id only.
      {With(kPassword, {"--token"}), all, std::nullopt, u"env-password", std::nullopt},
      {With(kPassword, {"--client-id", "c", "--token"}), all, u"env-secret", u"env-password",
       std::nullopt},
      // The environment's bearer token is left out when the request is
      // authorized otherwise.
      {With(kClient, {"u"}), all, u"env-secret", std::nullopt, std::nullopt},
      {{"-H", "authorization: Basic eDp5", "u"}, all, std::nullopt, std::nullopt, std::nullopt},
      {{"u"}, all, std::nullopt, std::nullopt, u"env-bearer"},
      {{"--bearer-file", bearer.path(), "u"}, all, std::nullopt, std::nullopt, u"file-bearer"},
      {{"u"}, {{"RESTCLIENT_BEARER_TOKEN", ""}}, std::nullopt, std::nullopt, std::nullopt},
      {{"u"}, {}, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // A secret that should not have been loaded fails the row as well, since an empty optional is
    // compared like a value.
    const Credentials credentials = Load(c.arguments, c.variables);
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(credentials.clientSecret, c.clientSecret) << shown;
    EXPECT_EQ(credentials.password, c.password) << shown;
    EXPECT_EQ(credentials.bearerToken, c.bearerToken) << shown;
  }
}

// "Basic " and the Base64 of user ":" password in UTF-8; the examples of
// RFC 7617 among them.
TEST(Credentials, TheBasicPasswordComesFromTheFirstSourceThatGivesOne) {
  const TempFile password("file password\n");
  const Variables variable = {{"RESTCLIENT_PASSWORD", "env-password"}};
  struct Case {
    std::vector<std::string> arguments;
    Variables variables;
    std::optional<std::string> typed;
    std::string authorization;
  };
  // The order is the command line or file, then the variable, then the prompt. With all three of
  // file, variable and typed text present the file wins; an empty variable is passed over and the
  // typed text is used. For user "a" and an empty password the encoded text is "a:", two bytes,
  // hence "YTo=" with one padding sign.
  const Case cases[] = {
      {{"-u", "Aladdin:open sesame", "u"}, {}, std::nullopt, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {{"-u", "test:123\xC2\xA3", "u"}, {}, std::nullopt, "Basic dGVzdDoxMjPCow=="},
      {{"-u", "alice", "--password-file", password.path(), "u"},
       variable,
       "typed",
       "Basic YWxpY2U6ZmlsZSBwYXNzd29yZA=="},
      {{"-u", "alice", "u"}, variable, "typed", "Basic YWxpY2U6ZW52LXBhc3N3b3Jk"},
      {{"-u", "alice", "u"}, {{"RESTCLIENT_PASSWORD", ""}}, "typed", "Basic YWxpY2U6dHlwZWQ="},
      // An empty line typed is an empty password.
      {{"-u", "a", "u"}, {}, "", "Basic YTo="},
  };
  for (const Case& c : cases) {
    const Credentials credentials = Load(c.arguments, c.variables, c.typed);
    EXPECT_EQ(credentials.basicAuthorization, c.authorization)
        << testing::PrintToString(c.arguments);
    // HTTP Basic and a bearer token would both fill the Authorization header, so only one may come
    // out.
    EXPECT_FALSE(credentials.bearerToken.has_value());
  }
  std::string prompt;
  // The result is not needed here, only the prompt. The user name is valid UTF-8 and is therefore
  // shown readable and not escaped.
  Load({"-u", "J\xC3\xBCrgen", "u"}, {}, "x", &prompt);
  EXPECT_EQ(prompt, "Password for 'J\xC3\xBCrgen' (HTTP Basic): ");
}

TEST(Credentials, ABasicPasswordThatCannotGoIsAUsageErrorThatHidesIt) {
  const std::string secret = "hidden-7Zk";
  struct Case {
    Variables variables;
    std::optional<std::string> typed;
    std::string message;
  };
  // The bearer row is refused although a password was typed: -u against a token from the
  // environment is a conflict. With --token-url or an Authorization header the same variable is
  // silently left out.
  const Case cases[] = {
      {{},
       std::nullopt,
       "-u 'alice' needs a password: give it with --password-file F or RESTCLIENT_PASSWORD, or "
       "run restclient on a terminal to type it"},
      {{}, secret + "\xFF", "the password typed is not valid UTF-8"},
      {{},
       secret + "\x1B",
       "the password typed holds a control character, which HTTP Basic does not allow"},
      {{{"RESTCLIENT_PASSWORD", secret + "\t"}},
       std::nullopt,
       "the environment variable RESTCLIENT_PASSWORD holds a control character, which HTTP Basic "
       "does not allow"},
      {{{"RESTCLIENT_BEARER_TOKEN", secret}},
       "typed",
       "-u and RESTCLIENT_BEARER_TOKEN both set the Authorization header; give one (unset "
       "RESTCLIENT_BEARER_TOKEN for this run)"},
  };
  for (const Case& c : cases) {
    try {
      // The arguments are the same for all rows; only the environment and the typed text vary.
      Load({"-u", "alice", "u"}, c.variables, c.typed);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const CommandFailure& failure) {
      const std::string message = failure.what();
      EXPECT_EQ(failure.exitCode(), kExitUsage);
      // The complete text is compared, so these messages do not carry the "(see restclient
      // --help)" that parsing errors end with.
      EXPECT_EQ(message, c.message);
      // Guards the expected texts as well: a row whose message contained the secret would pass the
      // comparison above but fail here.
      EXPECT_EQ(message.find(secret), std::string::npos) << message;
    }
  }
}

TEST(Credentials, UnusableSecretsAreUsageErrorsThatHideThem) {
  const std::string secret = "hidden-7Zk";
  // The secret stands on the second line, which must be neither used in place of the empty first
  // one nor quoted in the message.
  const TempFile empty("\n" + secret + "\n");
  const TempFile notUtf8(secret + "\xC3(\n");
  // The NUL is added as a std::string of length one, because a literal "\0" would be taken as a C
  // string and end before it.
  const TempFile withNul(secret + std::string(1, '\0') + "\n");
  // 70000 bytes exceed the limit of 64 KiB, which is 65536, and there is no line end to cut the
  // line short.
  const TempFile longLine(std::string(70000, 'x'));
  struct Case {
    std::vector<std::string> arguments;
    Variables variables;
    std::string message;
  };
  // Quoted builds the expected path, since the names of the temporary files are not known
  // beforehand. A line end inside a variable is an error, while in a file it merely ends the first
  // line. An empty RESTCLIENT_PASSWORD gives the message for a missing password.
  const Case cases[] = {
      {With(kClient, {"--client-secret-file", empty.path(), "--token"}),
       {},
       "--client-secret-file " + Quoted(empty.path()) + ": the first line is empty"},
      {With(kPassword, {"--password-file", notUtf8.path(), "--token"}),
       {},
       "--password-file " + Quoted(notUtf8.path()) + ": the first line is not valid UTF-8"},
      {{"--bearer-file", withNul.path(), "u"},
       {},
       "--bearer-file " + Quoted(withNul.path()) + ": the first line holds a NUL byte"},
      {{"--bearer-file", longLine.path(), "u"},
       {},
       "--bearer-file " + Quoted(longLine.path()) +
           ": the first line is longer than 64 KiB; is it the right file?"},
      {{"--bearer-file", "/nonexistent/f", "u"},
       {},
       "cannot open --bearer-file '/nonexistent/f': No such file or directory"},
      {{"u"},
       {{"RESTCLIENT_BEARER_TOKEN", secret + "\nmore"}},
       "the environment variable RESTCLIENT_BEARER_TOKEN holds a line end"},
      {With(kClient, {"--token"}),
       {{"RESTCLIENT_CLIENT_SECRET", secret + "\xFF"}},
       "the environment variable RESTCLIENT_CLIENT_SECRET is not valid UTF-8"},
      {With(kClient, {"--token"}),
       {},
       "the client_credentials grant needs a client secret: --client-secret-file F or "
       "RESTCLIENT_CLIENT_SECRET"},
      {With(kPassword, {"--token"}),
       {{"RESTCLIENT_PASSWORD", ""}},
       "the password grant needs the password: --password-file F or RESTCLIENT_PASSWORD"},
  };
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(c.arguments);
    try {
      Load(c.arguments, c.variables);
      // Names the arguments only and never the variables, which hold the secret in some rows.
      ADD_FAILURE() << "accepted: " << shown;
    } catch (const CommandFailure& failure) {
      const std::string message = failure.what();
      EXPECT_EQ(failure.exitCode(), kExitUsage) << shown;
      EXPECT_EQ(message, c.message) << shown;
      // For the rows without `secret` this holds trivially; it matters for those whose file or
      // variable contains it.
      EXPECT_EQ(message.find(secret), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace RESTClient::host
