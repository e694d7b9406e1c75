// The command line as the program reads it: what each option sets, and the
// usage errors with what their messages tell the person to do.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommandFailure.h"
#include "CommandLine.h"
#include "LibraryFiles.h"
#include "restclient/ITokenRequest.h"
#include "restclient/TextEncoding.h"
#include "restclient/TransportOptions.h"

namespace RESTClient::host {
namespace {

using Arguments = std::vector<std::string>;

// No body gives GET, a body gives POST, and -X or --request overrides both wherever it stands. In
// "-XDELETE -d x" the body comes after the method and still must not turn it back into POST.
TEST(CommandLine, MethodFollowsTheBodyUnlessGiven) {
  struct Case {
    Arguments arguments;
    std::u16string method;
  };
  // Every row carries a URL, because a command line without one is refused with an exception and
  // no method could be compared. The method is given as the next argument (-X PUT), attached
  // (-XDELETE) and after an equals sign (--request=PATCH).
  const Case cases[] = {
      {{"http://h/"}, u"GET"},
      {{"-d", "x", "http://h/"}, u"POST"},
      {{"-X", "PUT", "http://h/"}, u"PUT"},
      {{"-XDELETE", "-d", "x", "http://h/"}, u"DELETE"},
      {{"--request=PATCH", "http://h/"}, u"PATCH"},
      {{"--request", "get", "-X", "HEAD", "http://h/"}, u"HEAD"},  // the last one counts
  };
  // One check serves the whole table, so the printed arguments are what tells a failing row from
  // the others.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.arguments).options.method, c.method)
        << testing::PrintToString(c.arguments);
  }
}

// Short options without a value go together in one argument; the last of
// a group may take a value, attached or as the next argument.
TEST(CommandLine, ShortFlagsGoTogether) {
  // The rows fill these fields by position. The four bools are interchangeable to the compiler, so
  // adding one or changing their order means going through the rows by hand.
  struct Case {
    Arguments arguments;
    bool include, verbose, silent, showErrors;
    std::u16string method;
    std::optional<std::string> outputFile;
  };
  // A group is read from the left until a letter takes a value: the rest of the argument is that
  // value, or the next argument if nothing is left. In -vXPUT, v is a flag and X takes PUT. In
  // -ivX nothing follows X, so it takes DELETE. In -so- the o takes the single dash as its output
  // file.
  const Case cases[] = {
      {{"-iv", "u"}, true, true, false, false, u"GET", std::nullopt},
      {{"-sS", "u"}, false, false, true, true, u"GET", std::nullopt},
      {{"-isv", "u"}, true, true, true, false, u"GET", std::nullopt},
      {{"--silent", "--show-error", "u"}, false, false, true, true, u"GET", std::nullopt},
      {{"-s", "-S", "-v", "u"}, false, true, true, true, u"GET", std::nullopt},
      {{"-vXPUT", "u"}, false, true, false, false, u"PUT", std::nullopt},
      {{"-ivX", "DELETE", "u"}, true, true, false, false, u"DELETE", std::nullopt},
      {{"-so-", "u"}, false, false, true, false, u"GET", "-"},
      {{"-Svo", "out.bin", "u"}, false, true, false, true, u"GET", "out.bin"},
      {{"-d", "-iv", "u"}, false, false, false, false, u"POST", std::nullopt},  // -d's value
      {{"--", "-iv"}, false, false, false, false, u"GET", std::nullopt},        // the URL
  };
  for (const Case& c : cases) {
    // Parsing once per row and copying the options out of the temporary result lets the six checks
    // below look at the same outcome.
    const RequestOptions options = ParseCommandLine(c.arguments).options;
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(options.includeHeaders, c.include) << shown;
    EXPECT_EQ(options.verbose, c.verbose) << shown;
    EXPECT_EQ(options.silent, c.silent) << shown;
    EXPECT_EQ(options.showErrors, c.showErrors) << shown;
    EXPECT_EQ(options.method, c.method) << shown;
    // Comparing whole optionals also catches an output file that was set although the row asked
    // for none.
    EXPECT_EQ(options.outputFile, c.outputFile) << shown;
  }
  // H ends the group and takes the next argument. at(0) throws when no header was stored, so a
  // lost header fails the test instead of reading past the end of the vector.
  EXPECT_EQ(ParseCommandLine({"-iH", "X-A: 1", "u"}).options.headers.at(0).name, u"X-A");
  // The table shows that "-d -iv" sets no flag; this shows where the text went. An option that
  // needs a value takes the next argument as it is, even one with a leading dash.
  EXPECT_EQ(ParseCommandLine({"-d", "-iv", "u"}).options.body->text, u"-iv");
  // After the double dash the same text is neither a group of flags nor a value but the URL.
  EXPECT_EQ(ParseCommandLine({"--", "-iv"}).options.url, u"-iv");
}

TEST(CommandLine, OptionsAreReadInEverySpelling) {
  // The four headers use the four ways to write a value: next argument after -H, next argument
  // after --header, attached, and after an equals sign. The bytes C3 BC are U+00FC in UTF-8 and E2
  // 82 AC are U+20AC, so the UTF-16 texts expected below prove that arguments are decoded and not
  // widened byte by byte.
  const CommandLine line =
      ParseCommandLine({"-i", "-H", "A: 1", "--header", "B:2", "-HC: J\xC3\xBCrgen",
                        "--header=D:", "--timeout=7", "--tls-min", "1.3", "--module",
                        "/m/librestclientdll.so", "--data", "@body.json", "http://h/\xE2\x82\xAC"});
  // This refers into `line`, which therefore has to stay a named object for the rest of the test.
  const RequestOptions& options = line.options;
  EXPECT_EQ(line.action, CommandLine::Action::kRun);
  EXPECT_TRUE(options.includeHeaders);
  // The loop below indexes four entries, so a wrong count has to end the test here; EXPECT would
  // carry on and read beyond the vector.
  ASSERT_EQ(options.headers.size(), 4u);
  // Headers stay in the order of the command line, whichever spelling brought them in.
  const std::u16string names[] = {u"A", u"B", u"C", u"D"};
  // The value is whatever follows the colon, untrimmed: "A: 1" keeps its blank and gives " 1",
  // "B:2" gives "2". "D:" is a header with an empty value and no usage error.
  const std::u16string values[] = {u" 1", u"2", u" J\u00fcrgen", u""};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(options.headers[i].name, names[i]);
    EXPECT_EQ(options.headers[i].value, values[i]);
  }
  // `written` keeps the bytes of the argument as given, next to the decoded name and value.
  EXPECT_EQ(options.headers[2].written, "C: J\xC3\xBCrgen");
  EXPECT_EQ(options.timeoutSeconds, 7);
  EXPECT_EQ(options.tlsMinimum, kTlsMinimum13);
  EXPECT_EQ(options.modulePath, "/m/librestclientdll.so");
  // The body is an optional, so its presence has to be settled before the two lines that follow
  // dereference it.
  ASSERT_TRUE(options.body.has_value());
  // The leading @ selects the kind and is not part of the path: "@body.json" becomes kFile with
  // "body.json".
  EXPECT_EQ(options.body->kind, BodyArgument::Kind::kFile);
  EXPECT_EQ(options.body->path, "body.json");
  EXPECT_EQ(options.url, u"http://h/\u20ac");
}

// Only a leading @ has a meaning: a@b is plain text, @x names a file and @- stands for standard
// input.
TEST(CommandLine, BodyArgumentKinds) {
  // An empty argument is a body of length zero and not a missing one, so the optional is filled
  // and its text is empty.
  EXPECT_EQ(ParseCommandLine({"-d", "", "u"}).options.body->text, u"");
  EXPECT_EQ(ParseCommandLine({"-d", "a@b", "u"}).options.body->text, u"a@b");
  EXPECT_EQ(ParseCommandLine({"-d", "@-", "u"}).options.body->kind,
            BodyArgument::Kind::kStandardInput);
  // The @ is also recognized when the value is attached to the short option.
  EXPECT_EQ(ParseCommandLine({"-d@x", "u"}).options.body->path, "x");
}

TEST(CommandLine, BodyHeaderAndResponseOptionsOfTheNewerKinds) {
  const RequestOptions binary =
      ParseCommandLine({"--data-binary", "@pic.png", "--replace-header", "X-A: 2", "-v", "u"})
          .options;
  ASSERT_TRUE(binary.body.has_value());
  // `binary` is a separate mark beside the kind, because --data-binary takes a file, standard
  // input or literal text just as -d does.
  EXPECT_TRUE(binary.body->binary);
  EXPECT_EQ(binary.body->kind, BodyArgument::Kind::kFile);
  EXPECT_EQ(binary.body->path, "pic.png");
  // A binary body switches the default method to POST in the same way as -d.
  EXPECT_EQ(binary.method, u"POST");
  // A missing header has to stop the test before headers[0] is read.
  ASSERT_EQ(binary.headers.size(), 1u);
  // --replace-header adds to the same list as -H and sets this mark on its entry.
  EXPECT_TRUE(binary.headers[0].replace);
  EXPECT_EQ(binary.headers[0].name, u"X-A");
  EXPECT_TRUE(binary.verbose);
  // Without @ the argument's bytes go as they are, also when they are no UTF-8.
  const BodyArgument literal = *ParseCommandLine({"--data-binary=a\xFF", "u"}).options.body;
  // Literal binary data is kText like a -d text, but it is kept in `bytes` without decoding. The
  // byte FF occurs in no valid UTF-8, so a parser that sent it through the text path could not
  // pass here.
  EXPECT_EQ(literal.kind, BodyArgument::Kind::kText);
  EXPECT_EQ(literal.bytes, "a\xFF");
  // @- selects standard input here as well, and the dash is not taken for a file name.
  EXPECT_EQ(ParseCommandLine({"--data-binary", "@-", "u"}).options.body->kind,
            BodyArgument::Kind::kStandardInput);

  const RequestOptions submit = ParseCommandLine({"--submit", "rows.json", "u"}).options;
  EXPECT_EQ(submit.submitFile, "rows.json");
  // A submission leaves `body` empty and still makes the method POST, so code that asks whether
  // something is sent must look at `submitFile` too. In the usage errors --submit nevertheless
  // counts as a body beside --data-binary.
  EXPECT_FALSE(submit.body.has_value());
  EXPECT_EQ(submit.method, u"POST");

  struct Reading {
    Arguments arguments;
    BodyReading reading;
    // Compared only where the reading is kEncoding; the 0 in the other rows is a filler.
    int32_t encoding;
  };
  // Encoding names are matched without regard to case: UTF-16BE, utf-16le and Utf-8 are all
  // accepted. Without an option the reading is kContentType.
  const Reading readings[] = {
      {{"u"}, BodyReading::kContentType, 0},
      {{"--text-as", "UTF-16BE", "u"}, BodyReading::kEncoding, EncodingUtf16Be},
      {{"--text-as=ansi", "u"}, BodyReading::kEncoding, EncodingAnsi},
      {{"--text-as", "utf-16le", "u"}, BodyReading::kEncoding, EncodingUtf16Le},
      {{"--text-as", "Utf-8", "u"}, BodyReading::kEncoding, EncodingUtf8},
      {{"--detect", "u"}, BodyReading::kDetect, 0},
  };
  for (const Reading& r : readings) {
    const RequestOptions options = ParseCommandLine(r.arguments).options;
    EXPECT_EQ(options.bodyReading, r.reading) << testing::PrintToString(r.arguments);
    // The other readings make no promise about textEncoding, so checking it for them would pin
    // down a value that is not part of the contract.
    if (r.reading == BodyReading::kEncoding) {
      EXPECT_EQ(options.textEncoding, r.encoding);
    }
  }
  // Given twice, the last one holds.
  EXPECT_EQ(
      ParseCommandLine({"--text-as", "ansi", "--text-as", "utf-16be", "u"}).options.textEncoding,
      EncodingUtf16Be);
  // Repeating -o is allowed and the later file replaces the earlier one, whereas a second -d or a
  // second -u is a usage error.
  EXPECT_EQ(ParseCommandLine({"-o", "a", "-o", "b", "u"}).options.outputFile, "b");
  EXPECT_EQ(ParseCommandLine({"-ob.bin", "u"}).options.outputFile, "b.bin");
  EXPECT_EQ(ParseCommandLine({"--output", "b.bin", "u"}).options.outputFile, "b.bin");
}

TEST(CommandLine, TlsVersionsAndTimeouts) {
  const std::pair<std::string, int32_t> versions[] = {{"1.0", kTlsMinimum10},
                                                      {"1.1", kTlsMinimum11},
                                                      {"1.2", kTlsMinimum12},
                                                      {"1.3", kTlsMinimum13}};
  // The exact text is required: 1.0 to 1.3 are accepted, and 1.4 is among the usage errors.
  for (const auto& [written, value] : versions) {
    EXPECT_EQ(ParseCommandLine({"--tls-min", written, "u"}).options.tlsMinimum, value) << written;
  }
  // The transport counts whole seconds: a fraction is rounded up.
  const std::pair<std::string, int32_t> timeouts[] = {
      {"0", 0},    {"0.0", 0}, {"0.5", 1},     {".5", 1},     {"2.25", 3},
      {"2.", 2},   {"7", 7},   {"007.000", 7}, {"0.0001", 1}, {"2147483647", 2147483647},
      {"1.999", 2}};
  // Rounding up keeps a short limit from turning into 0, which stands for no limit: "0.0001"
  // becomes 1, while "0.0" stays 0. A fraction of zeros adds nothing, so "2." is 2 and "007.000"
  // is 7. The largest value is the maximum of int32_t.
  for (const auto& [written, seconds] : timeouts) {
    EXPECT_EQ(ParseCommandLine({"--timeout", written, "u"}).options.timeoutSeconds, seconds)
        << written;
  }
  // The range is narrower than for --timeout: above 0 and at most 86400. "86399.1" rounds up to
  // exactly the limit and still passes, while 86400.5 would be 86401 and is refused in the usage
  // errors below.
  const std::pair<std::string, int32_t> connectTimeouts[] = {
      {"0.5", 1}, {"1", 1}, {"2.25", 3}, {"86400", 86400}, {"86399.1", 86400}};
  for (const auto& [written, seconds] : connectTimeouts) {
    EXPECT_EQ(ParseCommandLine({"--connect-timeout", written, "u"}).options.connectTimeoutSeconds,
              seconds)
        << written;
  }
  // An option that was not given leaves the optional empty, which keeps it apart from an explicit
  // "--timeout 0".
  EXPECT_FALSE(ParseCommandLine({"u"}).options.timeoutSeconds.has_value());
  EXPECT_FALSE(ParseCommandLine({"u"}).options.connectTimeoutSeconds.has_value());
}

TEST(CommandLine, TokenOptionsDescribeTheTokenRequest) {
  // The quoted "UTF-8" after Charset must be accepted: with --token-url the body goes out as
  // UTF-8, and a Content-Type naming another charset is refused. The row thus shows that neither
  // the case of the parameter name nor the quotes around its value lead to a false refusal.
  const CommandLine line = ParseCommandLine({"--token-url",
                                             "http://h/token",
                                             "--grant-type",
                                             "password",
                                             "--client-id=app",
                                             "--client-secret-file",
                                             "secret.txt",
                                             "--user",
                                             "J\xC3\xBCrgen",
                                             "--password-file=pw",
                                             "--scope",
                                             "read write",
                                             "--client-auth",
                                             "body",
                                             "--timeout",
                                             "9",
                                             "-H",
                                             "Content-Type: text/plain; Charset=\"UTF-8\"",
                                             "-d",
                                             "x",
                                             "http://h/r"});
  const RequestOptions& options = line.options;
  // The checks below go through a reference into this optional, so an empty one must end the test
  // first.
  ASSERT_TRUE(options.token.has_value());
  const TokenOptions& token = *options.token;
  EXPECT_EQ(token.tokenUrl, u"http://h/token");
  EXPECT_EQ(token.grantType, GrantType::kPassword);
  EXPECT_EQ(token.clientId, u"app");
  // Only the path is recorded; parsing does not open the file. Reading it is the work of
  // LoadCredentials.
  EXPECT_EQ(token.clientSecretFile, "secret.txt");
  EXPECT_EQ(token.userName, u"J\u00fcrgen");
  EXPECT_EQ(token.passwordFile, "pw");
  EXPECT_EQ(token.scope, u"read write");
  EXPECT_EQ(token.clientAuthentication, kClientAuthenticationBody);
  // Without --token the token is only a step on the way, and the output is the response of the
  // request itself.
  EXPECT_EQ(options.output, OutputMode::kResponse);
  EXPECT_EQ(options.method, u"POST");

  // client_credentials is the default grant; Basic the default client authentication.
  const CommandLine defaults =
      ParseCommandLine({"--token-url", "http://h/token", "--client-id", "app", "--token"});
  ASSERT_TRUE(defaults.options.token.has_value());
  EXPECT_EQ(defaults.options.token->grantType, GrantType::kClientCredentials);
  // The default is not written into the options; an empty optional means that --client-auth was
  // not given.
  EXPECT_FALSE(defaults.options.token->clientAuthentication.has_value());
  EXPECT_EQ(defaults.options.output, OutputMode::kToken);
  // --token ends with the token request, so this is a form in which a missing URL is no usage
  // error. Giving one is refused.
  EXPECT_TRUE(defaults.options.url.empty());
  EXPECT_FALSE(ParseCommandLine({"u"}).options.token.has_value());
  // The same --user fills either token.userName or `basic`, depending on whether --token-url is
  // present. Filling both would give the request two sources of authorization.
  EXPECT_FALSE(line.options.basic.has_value()) << "--user with --token-url is the grant's";
}

TEST(CommandLine, UserOptionsOfHttpBasic) {
  struct Case {
    Arguments arguments;
    // The spelling the person used, kept so that later messages can name -u or --user as it was
    // typed.
    std::string option;
    std::string user;
    // Empty optional and empty string differ: "alice" leaves the password to be found elsewhere,
    // while "alice:" gives an empty password.
    std::optional<std::string> password;
    std::optional<std::string> passwordFile;
  };
  // The value is split at its first colon, so "alice:a:b" is the user alice with the password
  // "a:b". In "-ivualice:pw" i and v are flags and u takes the rest. --password-file may stand
  // before or after the user, so the two can only be joined once the whole line is read.
  const Case cases[] = {
      {{"-u", "alice", "u"}, "-u", "alice", std::nullopt, std::nullopt},
      {{"-ualice:pw", "u"}, "-u", "alice", "pw", std::nullopt},
      {{"-ivualice:pw", "u"}, "-u", "alice", "pw", std::nullopt},
      {{"-iu", "alice", "u"}, "-u", "alice", std::nullopt, std::nullopt},
      {{"-u", "alice:a:b", "u"}, "-u", "alice", "a:b", std::nullopt},
      {{"-u", "alice:", "u"}, "-u", "alice", "", std::nullopt},
      {{"--user", "J\xC3\xBCrgen", "--password-file", "pw", "u"},
       "--user",
       "J\xC3\xBCrgen",
       std::nullopt,
       "pw"},
      {{"--password-file=pw", "-u", "alice", "u"}, "-u", "alice", std::nullopt, "pw"},
      {{"--user=bob:x y", "u"}, "--user", "bob", "x y", std::nullopt},
  };
  for (const Case& c : cases) {
    const RequestOptions options = ParseCommandLine(c.arguments).options;
    const std::string shown = testing::PrintToString(c.arguments);
    // The lines below dereference `basic`, so a row without it ends the whole test and the later
    // rows do not run.
    ASSERT_TRUE(options.basic.has_value()) << shown;
    EXPECT_EQ(options.basic->option, c.option) << shown;
    EXPECT_EQ(options.basic->user, c.user) << shown;
    EXPECT_EQ(options.basic->password, c.password) << shown;
    EXPECT_EQ(options.basic->passwordFile, c.passwordFile) << shown;
    // A user alone must not start a token request; that takes --token-url.
    EXPECT_FALSE(options.token.has_value()) << shown;
  }
}

TEST(CommandLine, OutputModesAndBearerOptions) {
  struct Case {
    Arguments arguments;
    OutputMode output;
  };
  // Giving --json twice is no conflict, and an explicit -X GET is fine because a table is
  // retrieved with GET anyway. Other methods are refused below.
  const Case cases[] = {
      {{"u"}, OutputMode::kResponse},
      {{"--table", "u"}, OutputMode::kTable},
      {{"--json", "--json", "-X", "GET", "u"}, OutputMode::kJson},
      {{"--table", "--bearer-file", "t", "u"}, OutputMode::kTable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.arguments).options.output, c.output)
        << testing::PrintToString(c.arguments);
  }
  // The token given directly is decoded to UTF-16, while a file stays a path; exactly one of the
  // two is filled in both examples.
  const BearerOptions fromFile = ParseCommandLine({"--bearer-file=t.txt", "u"}).options.bearer;
  EXPECT_EQ(fromFile.file, "t.txt");
  EXPECT_FALSE(fromFile.token.has_value());
  const BearerOptions given = ParseCommandLine({"--bearer", "abc", "u"}).options.bearer;
  EXPECT_EQ(given.token, u"abc");
  EXPECT_FALSE(given.file.has_value());
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  // The double dash itself is dropped and what follows is the URL even though it looks like a
  // flag.
  EXPECT_EQ(ParseCommandLine({"--", "-i"}).options.url, u"-i");
  EXPECT_FALSE(ParseCommandLine({"--", "-i"}).options.includeHeaders);
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
  EXPECT_EQ(ParseCommandLine({"-h"}).action, CommandLine::Action::kHelp);
  // Reading stops at --help, so the unknown option behind it is not reported.
  EXPECT_EQ(ParseCommandLine({"-i", "--help", "--bogus"}).action, CommandLine::Action::kHelp);
  // x and y would be two URLs and thus a usage error if the line were read to its end.
  EXPECT_EQ(ParseCommandLine({"--version", "x", "y"}).action, CommandLine::Action::kVersion);
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  // A std::string, so that it can stand among the literals in the argument lists of the rows.
  const std::string kTokenUrl = "http://h/token";
  struct Case {
    Arguments arguments;
    std::string message;  // a part of the message
  };
  // Some rows sit right at a limit: 2147483647.5 would round up to 2147483648, one more than
  // int32_t holds. C0 AF is an overlong form of the slash and ED A0 80 encodes the surrogate D800,
  // neither of which is valid UTF-8. A bad byte is shown escaped, so C3 28 appears as \xC3
  // followed by a plain parenthesis. Where several things are wrong, the row also fixes which is
  // reported: --token with --table names the conflict, not the absent --token-url.
  const Case cases[] = {
      {{}, "no URL given; for example: restclient -i http://127.0.0.1:8080/hello"},
      {{"-i"}, "no URL given"},
      {{"http://a/", "http://b/"}, "more than one URL ('http://b/')"},
      {{""}, "the URL is empty"},
      {{"--bogus", "u"}, "unknown option '--bogus'"},
      {{"-q", "u"}, "unknown option '-q'"},
      {{"u", "-X"}, "-X needs a value"},
      {{"u", "--header"}, "--header needs a value"},
      {{"-X", "", "u"}, "-X needs a method such as GET"},
      {{"-H", "NoColon", "u"}, "-H 'NoColon' needs the form 'Name: value'"},
      {{"-H", ": value", "u"}, "needs the form 'Name: value'"},
      {{"-d", "a", "-d", "b", "u"}, "-d is a second body; a request has one body"},
      {{"-d", "a", "--data-binary", "b", "u"}, "--data-binary is a second body"},
      {{"--data-binary", "@f", "--submit", "t.json", "u"}, "--submit is a second body"},
      {{"--data-binary", "@", "u"}, "--data-binary @ needs a file name"},
      {{"--replace-header", "NoColon", "u"},
       "--replace-header 'NoColon' needs the form 'Name: value'"},
      {{"--submit", "", "u"}, "--submit needs the name of a JSON file"},
      {{"--submit", "t.json", "-X", "PUT", "u"},
       "--submit posts the table (a submission is a POST); -X PUT does not go with it"},
      {{"--text-as", "latin1", "u"},
       "--text-as 'latin1' is no text encoding; give ansi, utf-16le, utf-8 or utf-16be"},
      {{"--text-as", "utf-8", "--detect", "u"},
       "--text-as and --detect do not go together; give one"},
      {{"-o", "f", "--text-as", "ansi", "u"}, "-o and --text-as do not go together"},
      {{"-o", "", "u"}, "-o needs the name of the file for the body"},
      {{"--table", "-o", "f", "u"}, "--table prints the table only; -o does not go with it"},
      {{"--json", "--detect", "u"}, "--json prints the table only; --detect does not go with it"},
      {{"--table", "--submit", "t.json", "u"},
       "--table retrieves the URL with GET; --submit does not go with it"},
      {{"--token", "--token-url", kTokenUrl, "--client-id", "c", "-o", "f"},
       "--token sends the token request only; -o does not go with it"},
      {{"-d", "@", "u"}, "-d @ needs a file name"},
      {{"--timeout", "1,5", "u"},
       "--timeout '1,5' is no number of seconds; give seconds from 0 (no limit) to 2147483647, "
       "a fraction such as 0.5 rounded up to whole seconds"},
      {{"--timeout", "-1", "u"}, "--timeout '-1' is no number"},
      {{"--timeout", "", "u"}, "--timeout '' is no number"},
      {{"--timeout", ".", "u"}, "--timeout '.' is no number"},
      {{"--timeout", "1.2.3", "u"}, "--timeout '1.2.3' is no number"},
      {{"--timeout", "1e3", "u"}, "--timeout '1e3' is no number"},
      {{"--timeout", " 1", "u"}, "--timeout ' 1' is no number"},
      {{"--timeout", "+1", "u"}, "--timeout '+1' is no number"},
      {{"--timeout", "2147483648", "u"}, "is no number of seconds"},
      {{"--timeout", "2147483647.5", "u"}, "is no number of seconds"},
      {{"--timeout", "99999999999999999999", "u"}, "is no number of seconds"},
      {{"--connect-timeout", "0", "u"},
       "--connect-timeout '0' is no number of seconds; give more than 0 and at most 86400 (a "
       "day), a fraction such as 0.5 rounded up to whole seconds"},
      {{"--connect-timeout", "0.000", "u"}, "--connect-timeout '0.000' is no number"},
      {{"--connect-timeout", "-2", "u"}, "--connect-timeout '-2' is no number"},
      {{"--connect-timeout", "86400.5", "u"}, "--connect-timeout '86400.5' is no number"},
      {{"--connect-timeout", "soon", "u"}, "--connect-timeout 'soon' is no number"},
      {{"u", "--connect-timeout"}, "--connect-timeout needs a value"},
      {{"--tls-min", "1.4", "u"}, "--tls-min '1.4' is no TLS version; give 1.0, 1.1, 1.2 or 1.3"},
      {{"--module", "", "u"}, std::string("--module needs the path of ") + kModuleFile},
      {{"http://h/\xC3\x28"}, "the URL 'http://h/\\xC3(' is not valid UTF-8"},
      {{"-H", "X-A: \xFF", "u"}, "-H 'X-A: \\xFF' is not valid UTF-8"},
      {{"-X", "G\xC0\xAF", "u"}, "is not valid UTF-8"},
      {{"-d", "\xED\xA0\x80", "u"}, "is not valid UTF-8"},
      {{"u", "stray"}, "more than one URL (argument 2 is a second one)"},
      {{"--client-secret=abc", "u"}, "unknown option '--client-secret'"},
      {{"--client-id", "x", "u"}, "--client-id needs --token-url (the URL of the token endpoint)"},
      {{"--scope", "x", "--token"}, "--token needs --token-url"},
      {{"--token"}, "--token needs --token-url"},
      {{"--token", "--token-url", kTokenUrl, "--client-id", "c", "u"},
       "--token sends the token request only; leave out the URL"},
      {{"--token", "--token-url", kTokenUrl, "--client-id", "c", "-H", "A: 1"},
       "--token sends the token request only; -H does not go with it"},
      {{"--token", "--table", "u"}, "--token and --table do not go together; give one"},
      {{"--table", "--json", "u"}, "--table and --json do not go together; give one"},
      {{"--table", "-d", "x", "u"}, "--table retrieves the URL with GET; -d does not go with it"},
      {{"--json", "-X", "POST", "u"}, "--json retrieves the URL with GET; -X POST does not go"},
      {{"--table", "-i", "u"}, "--table prints the table only; -i does not go with it"},
      {{"--table"}, "no URL given"},
      {{"--token-url", "", "u"}, "--token-url needs the URL of the token endpoint"},
      {{"--token-url", kTokenUrl, "u"},
       "the client_credentials grant needs --client-id ID and a client secret"},
      {{"--token-url", kTokenUrl, "--grant-type", "password", "u"},
       "the password grant needs --user NAME"},
      {{"--token-url", kTokenUrl, "--grant-type", "refresh_token", "u"},
       "--grant-type 'refresh_token' is not supported; give client_credentials or password"},
      {{"--token-url", kTokenUrl, "--client-id", "c", "--user", "a", "u"},
       "--user goes with --grant-type password"},
      {{"--token-url", kTokenUrl, "--client-id", "c", "--password-file", "p", "u"},
       "--password-file goes with --grant-type password"},
      {{"--token-url", kTokenUrl, "--grant-type", "password", "--user", "a", "--client-secret-file",
        "f", "u"},
       "--client-secret-file needs --client-id"},
      {{"--token-url", kTokenUrl, "--client-id", "c", "--client-auth", "digest", "u"},
       "--client-auth 'digest' is no client authentication; give basic"},
      {{"--token-url", kTokenUrl, "--client-id", "", "u"}, "--client-id needs the client id"},
      {{"--bearer", "", "u"}, "--bearer needs a token"},
      {{"--bearer", "t", "--bearer-file", "f", "u"},
       "--bearer and --bearer-file do not go together; give one"},
      {{"--bearer-file", "f", "--token-url", kTokenUrl, "--client-id", "c", "u"},
       "--bearer-file and --token-url both authorize the request; give one"},
      {{"-H", "Authorization: Bearer zz", "--bearer-file", "f", "u"},
       "-H 'Authorization: ...' and --bearer-file both set the Authorization header; give one"},
      {{"-H", "authorization: Bearer zz", "--token-url", kTokenUrl, "--client-id", "c", "u"},
       "-H 'authorization: ...' and --token-url both set the Authorization header"},
      {{"-H", "Content-Type: text/plain; charset=ISO-8859-1", "-d", "x", "--token-url", kTokenUrl,
        "--client-id", "c", "u"},
       "with --token-url the body goes out as UTF-8, but -H 'Content-Type: text/plain; "
       "charset=ISO-8859-1' names another charset; name charset=utf-8, or none"},
      {{"-H", "Authorization: Bearer zz\xFF", "u"}, "-H 'Authorization: ...' is not valid UTF-8"},
      {{"-ivqabc", "u"}, "unknown option '-q' in a group of short options"},
      {{"-i-header=abc", "u"}, "unknown option '--' in a group of short options"},
      {{"-X", "GET POST", "u"}, "-X 'GET POST' is no method"},
      {{"-X", "HEAD", "--data-binary", "x", "u"},
       "-X HEAD asks for the head alone and sends no body; --data-binary does not go with it"},
      {{"-u", "", "u"}, "-u needs a user name: -u USER, or USER:PASSWORD"},
      {{"-u", ":abc", "u"}, "-u needs a user name"},
      {{"--user", ":abc", "u"}, "--user needs a user name: --user USER, or USER:PASSWORD"},
      {{"-u", "a\tb:abc", "u"},
       "-u: the user name holds a control character, which HTTP Basic does not allow"},
      {{"-u", "a:abc\x01", "u"},
       "-u: the password holds a control character, which HTTP Basic does not allow"},
      {{"-u", "a:abc\r\n", "u"}, "-u: the password holds a control character"},
      {{"-u", "a:abc\xFF", "u"}, "-u: the password is not valid UTF-8"},
      {{"-u", "\xC3(:abc", "u"}, "-u: the user name is not valid UTF-8"},
      {{"-u", "a:abc", "-u", "b", "u"}, "-u is given twice; give one user"},
      {{"-u", "a:abc", "--user", "b", "u"}, "-u and --user both give the user; give one"},
      {{"-u", "a:abc", "--password-file", "p", "u"},
       "-u USER:PASSWORD and --password-file both give the password; give one"},
      {{"--user", "a:abc", "--password-file", "p", "u"},
       "--user USER:PASSWORD and --password-file both give the password; give one"},
      {{"--password-file", "p", "u"},
       "--password-file needs -u USER (HTTP Basic), or --token-url with --grant-type password"},
      {{"-u", "a:abc", "--token-url", kTokenUrl, "--client-id", "c", "u"},
       "-u (HTTP Basic) and --token-url both authorize the request; give one (the password "
       "grant takes --user NAME)"},
      {{"-u", "a", "--bearer", "zz", "u"},
       "-u and --bearer both set the Authorization header; give one"},
      {{"--user", "a", "--bearer-file", "f", "u"},
       "--user and --bearer-file both set the Authorization header; give one"},
      {{"-H", "Authorization: Bearer zz", "-u", "a", "u"},
       "-H 'Authorization: ...' and -u both set the Authorization header; give one"},
      {{"-u", "a:abc", "--token"}, "--token needs --token-url"},
  };
  for (const Case& c : cases) {
    // Only CommandFailure is handled; an exception of another type leaves the loop and fails the
    // test as a whole.
    try {
      const CommandLine line = ParseCommandLine(c.arguments);
      // Reached only when nothing was thrown. ADD_FAILURE does not return, so the remaining rows
      // are still tried.
      ADD_FAILURE() << "accepted: " << testing::PrintToString(c.arguments);
    } catch (const CommandFailure& failure) {
      EXPECT_EQ(failure.exitCode(), kExitUsage);
      const std::string message = failure.what();
      // A row may give only the telling part of a long message, hence a search and no comparison.
      EXPECT_NE(message.find(c.message), std::string::npos)
          << "message: " << message << "\nexpected in it: " << c.message;
      // Usage errors from parsing end with this hint, so the rows leave it out.
      EXPECT_TRUE(message.ends_with(" (see restclient --help)")) << message;
      // Values that may be secrets are never shown.
      for (const char* hidden : {"abc", "zz", "stray"}) {
        EXPECT_EQ(message.find(hidden), std::string::npos) << message;
      }
    }
  }
}

}  // namespace
}  // namespace RESTClient::host
