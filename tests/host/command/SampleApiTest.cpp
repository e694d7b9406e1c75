// The restclient command end to end against the sample REST API, started
// as a program on a free loopback port with the demo's settings file: each
// option family once, as a user would type it, and -v never showing a
// secret or a token.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RestclientProgram.h"
#include "TempFile.h"
#include "TokenArguments.h"
#include "support/ChildProcess.h"

namespace RESTClient::test {
namespace {

// Starts the sample server for each test, runs the command against it as a child process, and
// compares exit code, stdout and stderr with exact texts. The fixture reads the server's address
// from its first output line, and url() and token() build arguments from that address and from the
// secret in the settings file. Two counters that the server reports at /stats show what the output
// cannot: how many tokens were fetched and that refused command lines sent nothing. Within a test
// the order of runs matters, because deletions and submissions change the items that later runs
// read.
constexpr const char* kGreeting =
    "Hello from the sample API! Gr\xC3\xBC\xC3\x9F"
    "e, \xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF \xF0\x9F\x91\x8B\n";
// Compared byte for byte, so the order of the fields and the missing spaces count. It is 81 bytes
// long in UTF-8, and the server's answer adds a line feed.
constexpr const char* kItemOne =
    R"({"id":1,"name":"Café crème","price":3.2,"in_stock":true,"tags":["drink","hot"]})";

// The value of `key` in the section `[section]` of the settings file.
std::string SettingOf(const std::string& section, const std::string& key) {
  // Reads line by line and returns the first match. With the section "client demo-client" and the
  // key "secret", a line "secret = abc" gives "abc". The key has to start its line, and there must
  // be a value after the equals sign.
  std::ifstream file(SAMPLE_SERVER_SETTINGS);
  std::string line;
  bool inside = false;
  while (std::getline(file, line)) {
    if (line.starts_with("[")) {
      // Each section header sets this anew, so the flag falls back to false at the next section
      // and a key of the same name there is not taken.
      inside = line == "[" + section + "]";
    } else if (inside && line.starts_with(key)) {
      const size_t equals = line.find('=');
      const size_t value = line.find_first_not_of(' ', equals + 1);
      return line.substr(value);
    }
  }
  // Marks the running test as failed but lets it go on with an empty value, because a gtest ASSERT
  // cannot be used in a function that returns a string.
  ADD_FAILURE() << "no " << key << " in [" << section << "]";
  return "";
}

std::string Contents(const std::string& path) {
  // Binary mode keeps CR LF as it is on Windows, so that sizes and bytes can be compared. A file
  // that cannot be opened gives an empty string, which then fails the caller's size check.
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The server process belongs to the fixture object, so each test has its own, started before SetUp
// and stopped in TearDown. An item that one test deletes or changes is therefore not changed by
// that test in another's server.
class RestclientAgainstTheSampleApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is started with port 0 and says on its first line which port it got. Reading that
    // line also makes the test wait until the server has announced itself. If a check here fails,
    // gtest skips the test body but still calls TearDown.
    const std::optional<std::string> first = server_.readLine();
    ASSERT_TRUE(first.has_value());
    std::smatch match;
    ASSERT_TRUE(std::regex_match(*first, match,
                                 std::regex(R"(listening on (http://127\.0\.0\.1:[1-9][0-9]*))")))
        << *first;
    // The match refers into the string held by first, so it is copied out here, before first goes
    // away. It has no slash at its end, and the paths given to url() begin with one.
    base_ = match[1];
  }
  void TearDown() override { EXPECT_EQ(server_.stop(SIGTERM).exitCode, 0); }

  std::string url(const std::string& path) const { return base_ + path; }

  // client_credentials for demo-client, its secret in a file.
  std::vector<std::string> token(const std::vector<std::string>& more = {}) const {
    // The extra arguments go after the token options, so a caller that puts the URL last in them
    // keeps it last on the command line. With no extra arguments the list has no URL at all, which
    // is how --token is used.
    return Joined({"--token-url", url("/oauth/token"), "--client-id", "demo-client",
                   "--client-secret-file", secret_.path()},
                  more);
  }

  int tokenExchanges() const {
    // This run asks for no token itself, so reading the counter does not change it. Callers
    // compare two readings and do not rely on an absolute number.
    const ProgramResult stats = RunRestclient({url("/stats")});
    std::smatch match;
    if (!std::regex_search(stats.out, match, std::regex(R"("token_exchanges":([0-9]+))"))) {
      ADD_FAILURE() << stats.out;
      // No real count is negative, and the failure is already recorded at this point.
      return -1;
    }
    return std::stoi(match[1]);
  }

  // Members are initialised in the order of their declaration, so this has to stay above secret_,
  // which writes its value to a file. The tests also search the output for this string.
  const std::string clientSecret_ = SettingOf("client demo-client", "secret");
  const TempFile secret_{clientSecret_ + "\n"};

 private:
  // A port of 0 lets the system pick a free one, so several test processes can run side by side
  // without agreeing on a number.
  RunningProgram server_{
      SAMPLE_SERVER_PROGRAM,
      {"--port", "0", "--lifetime", "120", "--settings", SAMPLE_SERVER_SETTINGS}};
  std::string base_;
};

TEST_F(RestclientAgainstTheSampleApi, MethodsStatusesAndExitCodes) {
  const ProgramResult one = RunRestclient({"-i", url("/items/1")});
  EXPECT_EQ(one.exitCode, 0) << Shown(one);
  EXPECT_TRUE(one.out.starts_with("HTTP 200 OK\n")) << one.out;
  EXPECT_TRUE(Holds(one.out, "\nContent-Type: application/json; charset=utf-8\n")) << one.out;
  // The two line feeds before the item are the end of the last header line and the empty line that
  // closes the head. The final one belongs to the body.
  EXPECT_TRUE(one.out.ends_with("\n\n" + std::string(kItemOne) + "\n")) << one.out;

  // Has to come before the next request, which expects 404 for the same item because it was
  // deleted here.
  const ProgramResult removed = RunRestclient({"-X", "DELETE", url("/items/4")});
  EXPECT_EQ(removed.exitCode, 0) << Shown(removed);
  EXPECT_EQ(removed.out, "");
  EXPECT_EQ(removed.err, "");
  // An HTTP error status: the body on stdout, exit code 6 and one line on
  // stderr.
  const ProgramResult gone = RunRestclient({url("/items/4")});
  EXPECT_EQ(gone.exitCode, 6) << Shown(gone);
  EXPECT_EQ(gone.out, R"({"error":"not_found","error_description":"no item has the id 4"})"
                      "\n");
  EXPECT_EQ(gone.err, "restclient: the server answered 404 Not Found\n");
  const ProgramResult unavailable = RunRestclient({"-X", "PATCH", url("/status/503")});
  EXPECT_EQ(unavailable.exitCode, 6) << Shown(unavailable);
  EXPECT_EQ(unavailable.err, "restclient: the server answered 503 Service Unavailable\n");

  // The transport options are taken; --module names the module to load.
  const ProgramResult options =
      RunRestclient({"--timeout", "5", "--tls-min", "1.3", "--module", MODULE_PATH, url("/hello")});
  EXPECT_EQ(options.exitCode, 0) << Shown(options);
  EXPECT_EQ(options.out, kGreeting);
}

// stdout holds the body alone, so that a JSON tool reads it from a pipe;
// the status of a failed request goes to stderr.
TEST_F(RestclientAgainstTheSampleApi, TheBodyPipesIntoAJsonTool) {
#if defined(_WIN32)
  GTEST_SKIP() << "the pipeline runs through /bin/sh, which Windows lacks";
#else
  struct Case {
    std::string path;
    std::string pretty;  // what the tool prints
    std::string err;     // what restclient says, then its exit status
  };
  const Case cases[] = {
      {"/items/1",
       "{\n    \"id\": 1,\n    \"name\": \"Caf\\u00e9 cr\\u00e8me\",\n    \"price\": 3.2,\n"
       "    \"in_stock\": true,\n    \"tags\": [\n        \"drink\",\n        \"hot\"\n    ]\n}\n",
       "restclient exit 0\n"},
      {"/items/99",
       "{\n    \"error\": \"not_found\",\n    \"error_description\": \"no item has the id "
       "99\"\n}\n",
       "restclient: the server answered 404 Not Found\nrestclient exit 6\n"},
  };
  for (const Case& c : cases) {
    // A pipeline's exit status is that of its last command, here the JSON tool, so it would hide
    // the command's own. The braces group an echo with the command, which reports $? on stderr and
    // so stays out of the JSON. It runs after the command has ended, which fixes the order of the
    // lines on stderr.
    const std::string pipeline = "{ '" RESTCLIENT_PROGRAM "' '" + url(c.path) +
                                 "'; echo \"restclient exit $?\" >&2; } | python3 -m json.tool";
    const ProgramResult result = RunProgram("/bin/sh", {"-c", pipeline});
    // This is the tool's status: 0 even for /items/99, where the command itself ends with 6,
    // because the error body is valid JSON too.
    EXPECT_EQ(result.exitCode, 0) << c.path << "\n" << Shown(result);
    EXPECT_EQ(result.out, c.pretty) << c.path;
    EXPECT_EQ(result.err, c.err) << c.path;
  }
#endif
}

// What goes to stdout and stderr, and the exit code, for the options of
// output, quiet and method; the refused runs send nothing.
TEST_F(RestclientAgainstTheSampleApi, OutputQuietAndMethodAsATable) {
  const std::string notFound =
      R"({"error":"not_found","error_description":"no item has the id 99"})"
      "\n";
  const std::string noMethod =
      " is no method: a method is a word of letters, digits and !#$%&'*+-.^_`|~ (no spaces), "
      "such as GET, PUT or DELETE (see restclient --help)\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string path;
    std::string out;
    std::string err;
    int exitCode;
  };
  const Case cases[] = {
      {{}, "/items/1", std::string(kItemOne) + "\n", "", 0},
      {{}, "/items/99", notFound, "restclient: the server answered 404 Not Found\n", 6},
      {{"-s"}, "/items/99", notFound, "", 6},
      {{"-sS"}, "/items/99", notFound, "restclient: the server answered 404 Not Found\n", 6},
      {{"--json"}, "/items/99", "", "restclient: no table: the server answered 404 Not Found\n", 6},
      {{"--table", "-s"}, "/items/99", "", "", 6},
      {{"-o", "-"},
       "/hello?charset=ISO-8859-1",
       "Hello from the sample API! Gr\xFC\xDF"
       "e, ????? ?\n",
       "",
       0},
      {{"-X", "HEAD"}, "/items/1", "", "", 0},  // HEAD without a body is sent
      {{"-X", "BAD METHOD"}, "/echo", "", "restclient: -X 'BAD METHOD'" + noMethod, 2},
      // A command line that cannot be run is said even with -s.
      {{"-sX", "HEAD", "-d", "x"},
       "/echo",
       "",
       "restclient: -X HEAD asks for the head alone and sends no body; -d does not go with it "
       "(see restclient --help)\n",
       2},
      {{"-X", "HEAD", "--data-binary", "x"},
       "/echo",
       "",
       "restclient: -X HEAD asks for the head alone and sends no body; --data-binary does not go "
       "with it (see restclient --help)\n",
       2},
  };
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(c.arguments) + " " + c.path;
    const ProgramResult result = RunRestclient(Joined(c.arguments, {url(c.path)}));
    EXPECT_EQ(result.exitCode, c.exitCode) << shown << "\n" << Shown(result);
    EXPECT_EQ(result.out, c.out) << shown;
    EXPECT_EQ(result.err, c.err) << shown;
  }
  // The refused runs sent nothing: one request (this one) since the last.
  const auto served = [this] {
    std::smatch match;
    // The text needs a name, because a match refers into the string it was made from and
    // std::regex_search does not accept a temporary one.
    const std::string stats = RunRestclient({url("/stats")}).out;
    return std::regex_search(stats, match, std::regex(R"("requests_served":([0-9]+))"))
               ? std::stoi(match[1])
               : -1;
  };
  // Each reading is itself a request, so two readings in a row differ by one. If the counter
  // cannot be read, both give -1 and the comparison with before + 1 fails, so a missing counter
  // cannot pass for success.
  const int before = served();
  for (const Case& c : cases) {
    // Runs the three cases with exit code 2 again, this time between the two readings. One request
    // sent by any of them would make the difference larger than one.
    if (c.exitCode == 2) RunRestclient(Joined(c.arguments, {url(c.path)}));
  }
  EXPECT_EQ(served(), before + 1);
}

// The token endpoint takes the client's id and secret by HTTP Basic: -u
// sends them so.
TEST_F(RestclientAgainstTheSampleApi, HttpBasicAuthenticatesTheClientAtTheTokenEndpoint) {
  // The URL stands last here, so the credentials are put in front of this list with Joined.
  const std::vector<std::string> form = {"-H", "Content-Type: application/x-www-form-urlencoded",
                                         "-d", "grant_type=client_credentials",
                                         url("/oauth/token")};
  const ProgramResult accepted =
      RunRestclient(Joined({"-u", "demo-client", "--password-file", secret_.path()}, form));
  EXPECT_EQ(accepted.exitCode, 0) << Shown(accepted);
  EXPECT_TRUE(Holds(accepted.out, R"("access_token":")")) << accepted.out;
  EXPECT_EQ(accepted.err, "");

  RunSettings wrong;
  // With neither a password after -u nor --password-file, the password comes from this variable.
  // It is wrong on purpose, and the 401 shows that it was used.
  wrong.environment = {"RESTCLIENT_PASSWORD=not-the-secret"};
  const ProgramResult refused = RunRestclient(Joined({"-i", "-u", "demo-client"}, form), wrong);
  EXPECT_EQ(refused.exitCode, 6) << Shown(refused);
  EXPECT_TRUE(refused.out.starts_with("HTTP 401 Unauthorized\n")) << refused.out;
  EXPECT_TRUE(Holds(refused.out, "\nWWW-Authenticate: Basic realm=\"sample\"\n")) << refused.out;
  // Both streams are searched together, because -i puts the response head on stdout while messages
  // go to stderr.
  EXPECT_FALSE(Holds(refused.out + refused.err, "not-the-secret"));
}

TEST_F(RestclientAgainstTheSampleApi, HeadersAndBodiesGoOutAsGiven) {
  // --replace-header takes the place of the lines that -H added.
  const ProgramResult replaced =
      RunRestclient({"-H", "X-Demo: one", "-H", "X-Keep: yes", "-H", "X-DEMO: one more",
                     "--replace-header", "x-demo: two", url("/echo")});
  EXPECT_EQ(replaced.exitCode, 0) << Shown(replaced);
  EXPECT_TRUE(Holds(replaced.out, R"({"name":"x-demo","value":"two"})")) << replaced.out;
  EXPECT_TRUE(Holds(replaced.out, R"({"name":"X-Keep","value":"yes"})")) << replaced.out;
  // Both replaced values, "one" and "one more", contain this word, so a single search shows that
  // neither line was sent, although their names differ in letter case.
  EXPECT_FALSE(Holds(replaced.out, "one")) << replaced.out;

  const TempFile utf8Body(
      "Gr\xC3\xBC\xC3\x9F"
      "e\n");
  // The length is given because the literal holds a NUL, at which the string would otherwise end
  // after the a. The five bytes are 61 00 ff 0d 0a, of which FF can occur nowhere in UTF-8.
  const TempFile bytes(std::string("a\0\xFF\r\n", 5));
  struct Case {
    std::vector<std::string> arguments;
    std::string bodyHex;
  };
  const Case cases[] = {
      // -d TEXT goes out in the charset that Content-Type names ...
      {{"-H", "Content-Type: text/plain; charset=ISO-8859-1", "-d", "K\xC3\xB6ln"}, "4bf66c6e"},
      // ... and as UTF-8 without one.
      {{"-d", "K\xC3\xB6ln"}, "4bc3b66c6e"},
      {{"-d", "@" + utf8Body.path()}, "4772c3bcc39f650a"},
      // --data-binary sends the bytes as they are, whatever Content-Type says.
      {{"-H", "Content-Type: text/plain; charset=UTF-16LE", "--data-binary", "@" + bytes.path()},
       "6100ff0d0a"},
      {{"-X", "PUT", "--data-binary", "raw"}, "726177"},
  };
  for (const Case& c : cases) {
    const ProgramResult echo = RunRestclient(Joined(c.arguments, {url("/echo")}));
    EXPECT_EQ(echo.exitCode, 0) << Shown(echo);
    EXPECT_TRUE(Holds(echo.out, "\"body_hex\":\"" + c.bodyHex + "\""))
        << testing::PrintToString(c.arguments) << "\n"
        << echo.out;
  }
  RunSettings input;
  // A NUL as the first byte would leave an empty body if the input were treated as a C string. The
  // expected hex 007a shows both bytes, and the method is POST without -X.
  input.input = std::string("\0z", 2);
  const ProgramResult piped = RunRestclient({"--data-binary", "@-", url("/echo")}, input);
  EXPECT_TRUE(Holds(piped.out, R"("method":"POST")")) << piped.out;
  EXPECT_TRUE(Holds(piped.out, R"("body_hex":"007a")")) << piped.out;
}

TEST_F(RestclientAgainstTheSampleApi, TheBodyReadAsAskedOrSavedAsBytes) {
  struct Case {
    std::vector<std::string> arguments;
    std::string path;
  };
  // Whatever charset the body arrives in, stdout has to be the same UTF-8 text. Where declare=no
  // is combined with --text-as or --detect, the option has to supply what the header does not say.
  const Case cases[] = {
      {{}, "/hello?charset=ISO-8859-1"},  // the charset of Content-Type
      {{}, "/hello?charset=UTF-16"},
      {{"--text-as", "utf-16be"}, "/hello?charset=UTF-16BE&declare=no"},
      {{"--text-as", "UTF-16LE"}, "/hello?charset=UTF-16LE&declare=no"},
      {{"--text-as", "utf-8"}, "/hello?declare=no"},
      {{"--detect"}, "/hello?charset=UTF-16&declare=no"},  // by its byte order mark
      {{"--detect", "-H", "Accept-Encoding: gzip"}, "/hello"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunRestclient(Joined(c.arguments, {url(c.path)}));
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    // ISO-8859-1 has neither the five Japanese characters nor the emoji, so that answer holds a
    // question mark for each of the six. The other paths lose nothing.
    const std::string expected = c.path == "/hello?charset=ISO-8859-1"
                                     ? "Hello from the sample API! Gr\xC3\xBC\xC3\x9F"
                                       "e, ????? ?\n"
                                     : std::string(kGreeting);
    EXPECT_EQ(result.out, expected) << c.path;
    EXPECT_EQ(result.err, "") << c.path;
  }
  // Undeclared UTF-16 holds NUL bytes: to a pipe its bytes as they are ...
  const ProgramResult bytes = RunRestclient({url("/hello?charset=UTF-16BE&declare=no")});
  EXPECT_EQ(bytes.exitCode, 0) << Shown(bytes);
  // The greeting has 41 characters of one UTF-16 unit and an emoji of two, which gives 82 + 4 = 86
  // bytes. A byte order mark would add two more.
  EXPECT_EQ(bytes.out.size(), 2u * 41 + 4u);
  EXPECT_TRUE(bytes.out.starts_with(std::string("\0H\0e", 4))) << bytes.out;
  EXPECT_EQ(bytes.err, "");
  // ... and read as UTF-8 when asked, it ends at its first NUL: restclient
  // says so.
  const ProgramResult cut =
      RunRestclient({"--text-as", "utf-8", url("/hello?charset=UTF-16BE&declare=no")});
  EXPECT_EQ(cut.exitCode, 0) << Shown(cut);
  // In big-endian UTF-16 the H is 00 48, so the NUL is the very first byte and no text is left
  // before it. The exit code stays 0, and only the warning tells the user.
  EXPECT_EQ(cut.out, "");
  EXPECT_TRUE(Holds(cut.err, "warning: the body holds a NUL character (at byte 0)")) << cut.err;

  // -o: the bytes as they arrived, gzip undone; nothing on stdout.
  const TempFolder folder;
  const std::string saved = (folder.path() / "hello.txt").string();
  const ProgramResult save = RunRestclient(
      {"-H", "Accept-Encoding: gzip", "-o", saved, url("/hello?charset=UTF-16BE&declare=no")});
  EXPECT_EQ(save.exitCode, 0) << Shown(save);
  EXPECT_EQ(save.out, "");
  const std::string utf16 = Contents(saved);
  EXPECT_EQ(utf16.size(), 2u * 41 + 4u);  // 41 BMP characters and one surrogate pair
  EXPECT_EQ(utf16.substr(0, 4), std::string("\0H\0e", 4));
  // The folder has no subfolder "no", so the file cannot be created. This gives exit code 1, apart
  // from the codes for HTTP errors and for wrong usage.
  const ProgramResult unwritable =
      RunRestclient({"-o", (folder.path() / "no" / "such").string(), url("/hello")});
  EXPECT_EQ(unwritable.exitCode, 1) << Shown(unwritable);
  EXPECT_TRUE(Holds(unwritable.err, "cannot write -o")) << unwritable.err;
}

TEST_F(RestclientAgainstTheSampleApi, TokensTablesAndSubmissions) {
  const ProgramResult fresh = RunRestclient(Joined({"--token"}, token()));
  ASSERT_EQ(fresh.exitCode, 0) << Shown(fresh);
  // The whole output has to match, so --token prints the token and a line feed and nothing else. A
  // fatal check is used because the next run needs the token.
  ASSERT_TRUE(std::regex_match(fresh.out, std::regex("[A-Za-z0-9_-]{43}\n"))) << fresh.out;
  // The line feed goes into the file along with the token, so the run below also shows that a line
  // end in the file does no harm.
  const TempFile bearer(fresh.out);
  const ProgramResult withBearer =
      RunRestclient({"--bearer-file", bearer.path(), url("/protected/items/1")});
  EXPECT_EQ(withBearer.exitCode, 0) << Shown(withBearer);
  EXPECT_EQ(withBearer.out, std::string(kItemOne) + "\n");
  const ProgramResult withoutToken = RunRestclient({url("/protected/items/1")});
  EXPECT_EQ(withoutToken.exitCode, 6) << Shown(withoutToken);
  EXPECT_EQ(withoutToken.err, "restclient: the server answered 401 Unauthorized\n");

  // Three retrievals into a table, gzip on the wire, cost one token exchange.
  const int before = tokenExchanges();
  const ProgramResult table = RunRestclient(
      token({"--table", "--repeat", "3", "-H", "Accept-Encoding: gzip", url("/protected/items")}));
  EXPECT_EQ(table.exitCode, 0) << Shown(table);
  EXPECT_TRUE(table.out.starts_with("    id | name ")) << table.out;
  EXPECT_TRUE(Holds(table.out, "\nnumber | string ")) << table.out;
  EXPECT_TRUE(table.out.ends_with("(4 rows)\n")) << table.out;
  EXPECT_EQ(tokenExchanges(), before + 1);

  // A row exported as JSON, changed, and submitted back.
  const ProgramResult row = RunRestclient(token({"--json", url("/protected/items/1")}));
  ASSERT_EQ(row.exitCode, 0) << Shown(row);
  // A single object is exported as a list of one row, hence the brackets around the item. --submit
  // below takes the same form back.
  EXPECT_EQ(row.out, "[" + std::string(kItemOne) + "]\n");
  std::string changed = row.out;
  // Needs the price to be in the exported text: if find came back empty-handed, replace would
  // throw.
  changed.replace(changed.find("3.2"), 3, "4.5");
  const TempFile rowFile(changed);
  // The same row is submitted twice, and the two runs differ only in --scope. The 403 here and the
  // success below therefore come down to the scope of the token.
  const ProgramResult readOnly =
      RunRestclient(token({"--submit", rowFile.path(), url("/protected/items/1")}));
  EXPECT_EQ(readOnly.exitCode, 6) << Shown(readOnly);  // the default scope only reads
  EXPECT_EQ(readOnly.err, "restclient: the server answered 403 Forbidden\n");
  const ProgramResult submitted =
      RunRestclient(token({"--scope", "items:read items:write", "--submit", rowFile.path(),
                           url("/protected/items/1")}));
  EXPECT_EQ(submitted.exitCode, 0) << Shown(submitted);
  EXPECT_EQ(submitted.out,
            R"({"id":1,"name":"Café crème","price":4.5,"in_stock":true,"tags":["drink","hot"]})"
            "\n");
  // Reads the item again by its open path, which shows that the server stored the new price and
  // did not just echo the submitted row.
  EXPECT_TRUE(Holds(RunRestclient({url("/items/1")}).out, "\"price\":4.5"));
  // Valid JSON, but its elements are numbers and not objects, so there are no columns to take. The
  // exit code is 2, as for a command line that cannot be run.
  const TempFile notATable("[1, 2]");
  const ProgramResult refused =
      RunRestclient(token({"--submit", notATable.path(), url("/protected/items/1")}));
  EXPECT_EQ(refused.exitCode, 2) << Shown(refused);
  EXPECT_TRUE(Holds(refused.err, "holds no table")) << refused.err;

  // A wrong secret, a wrong token URL and a scope beyond the client's get
  // no token; the token endpoint's answer tells the first two apart.
  const TempFile wrong("not-the-secret\n");
  const std::string refusedClient =
      "restclient: -5: no access token could be obtained (the token endpoint refused the client "
      "with 401 invalid_client: check --client-id, the client secret and --client-auth)\n";
  const std::string wrongUrl =
      "restclient: -5: no access token could be obtained (the token endpoint answered 404 Not "
      "Found: check that --token-url names the token endpoint itself)\n";
  // Written out in full, because token() fills in the right secret and the right address. Each of
  // these two lists has exactly one thing wrong: here the secret, below the path with an extra s.
  const std::vector<std::string> wrongSecret{"--token-url", url("/oauth/token"),    "--client-id",
                                             "demo-client", "--client-secret-file", wrong.path()};
  const std::vector<std::string> wrongPath{"--token-url", url("/oauth/tokens"),   "--client-id",
                                           "demo-client", "--client-secret-file", secret_.path()};
  struct Refusal {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The message has to be the same whether the token was asked for with --token or needed by a
  // request. With -v two lines come before it, and the 404 line has no error code because only the
  // 401 answer named one.
  const Refusal refusals[] = {
      {Joined({"--token"}, wrongSecret), refusedClient},
      {Joined(wrongSecret, {url("/protected/items/1")}), refusedClient},
      {Joined({"--token"}, wrongPath), wrongUrl},
      {Joined(wrongPath, {"--table", url("/protected/items")}), wrongUrl},
      {Joined({"--token", "-v"}, wrongSecret),
       "* token request: client_credentials grant at " + url("/oauth/token") +
           ", client id demo-client\n* the token endpoint answered 401 invalid_client\n" +
           refusedClient},
      {Joined({"--token", "-v"}, wrongPath),
       "* token request: client_credentials grant at " + url("/oauth/tokens") +
           ", client id demo-client\n* the token endpoint answered 404\n" + wrongUrl},
  };
  for (const Refusal& refusal : refusals) {
    const ProgramResult result = RunRestclient(refusal.arguments);
    // Exit code 4 stands for a token that could not be obtained. It differs from 6, although the
    // token endpoint too answered with an HTTP error status.
    EXPECT_EQ(result.exitCode, 4) << Shown(result);
    EXPECT_EQ(result.err, refusal.err) << testing::PrintToString(refusal.arguments);
    EXPECT_EQ(result.out, "");
  }
  // Here the client and the address are right and only the scope is refused, which has its own
  // number, -13, in place of the -5 above.
  const ProgramResult badScope = RunRestclient(Joined({"--token"}, token({"--scope", "admin"})));
  EXPECT_EQ(badScope.exitCode, 4) << Shown(badScope);
  EXPECT_TRUE(badScope.err.starts_with("restclient: -13: ")) << badScope.err;
}

TEST_F(RestclientAgainstTheSampleApi, VerboseShowsTheExchangeButNoSecret) {
  const ProgramResult fresh = RunRestclient(Joined({"--token"}, token()));
  ASSERT_EQ(fresh.exitCode, 0) << Shown(fresh);
  // Without its line feed the token can be placed inside a header value and a query string below.
  const std::string issued = fresh.out.substr(0, fresh.out.size() - 1);
  const TempFile bearer(fresh.out);
  // The first four runs fetch tokens that the test never gets to see, so it looks for the form of
  // a token and not for a known value. A run added here must not print a word of 43 or more of
  // these characters.
  const std::regex anyToken("[A-Za-z0-9_-]{43}");
  // Submits the item with its original values, so item 1 still reads the same in the runs after it
  // and in the last check of stdout.
  const TempFile row("[" + std::string(kItemOne) + "]");
  // The secret value reaches the command by different ways: four runs fetch a token, one reads it
  // from a file, and the last carries it in a cookie and in the query string, where no option
  // marks it as a token.
  const std::vector<std::string> runs[] = {
      token({"-v", "-H", "Accept-Encoding: gzip", url("/protected/items/1")}),
      token({"-v", "--table", url("/protected/items")}),
      token({"-v", "--scope", "items:read items:write", "--submit", row.path(),
             url("/protected/items/1")}),
      token({"-v", "--data-binary", "x", url("/echo")}),
      {"-v", "--bearer-file", bearer.path(), url("/protected/items/1")},
      {"-v", "-H", "Cookie: session=" + issued, url("/status/200?access_token=" + issued + "&x=1")},
  };
  for (const std::vector<std::string>& arguments : runs) {
    const std::string shown = testing::PrintToString(arguments);
    const ProgramResult result = RunRestclient(arguments);
    EXPECT_EQ(result.exitCode, 0) << shown << "\n" << Shown(result);
    for (const std::string* output : {&result.out, &result.err}) {
      EXPECT_FALSE(Holds(*output, clientSecret_)) << shown << "\n" << *output;
      EXPECT_FALSE(std::regex_search(*output, anyToken)) << shown << "\n" << *output;
    }
    // The leading line feed requires something to be shown before the response. Without this check
    // a run that printed nothing would pass the search for secrets.
    EXPECT_TRUE(Holds(result.err, "\n< HTTP 200 OK\n")) << shown << "\n" << result.err;
  }
  // What -v shows of one exchange: the request, the masked token, the response.
  const ProgramResult verbose =
      RunRestclient(token({"-v", "-H", "Accept-Encoding: gzip", url("/protected/items/1")}));
  // The token exchange comes first, and -v says so before the request line.
  EXPECT_TRUE(verbose.err.starts_with("* token request: client_credentials grant at " +
                                      url("/oauth/token") + ", client id demo-client\n"))
      << verbose.err;
  // The request line follows the token endpoint's answer directly, which fixes the order of the
  // two exchanges.
  EXPECT_TRUE(Holds(verbose.err, "\n* the token endpoint answered 200\n> GET ")) << verbose.err;
  // The three bytes E2 80 A6 are an ellipsis in UTF-8 and stand in place of the token, so the
  // header is visible but its value is not.
  EXPECT_TRUE(
      Holds(verbose.err, "\n> GET " + url("/protected/items/1") +
                             "\n> Accept-Encoding: gzip\n> Authorization: Bearer \xE2\x80\xA6\n"))
      << verbose.err;
  EXPECT_TRUE(Holds(verbose.err, "\n< Content-Encoding: gzip\n")) << verbose.err;
  // The size is that of the unpacked body: 81 bytes for the item and one for the line feed.
  EXPECT_TRUE(Holds(verbose.err, "\n< (body: 82 bytes, gzip undone)\n")) << verbose.err;
  EXPECT_EQ(verbose.out, std::string(kItemOne) + "\n");
}

TEST_F(RestclientAgainstTheSampleApi, HelpAndVersion) {
  const ProgramResult help = RunRestclient({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Looks for single pieces and not for the whole text, so the help can be reworded as long as
  // these options and the exit code table stay in it.
  for (const char* option :
       {"--replace-header", "--data-binary", "--submit", "-o, --output", "--text-as", "--detect",
        "-v, --verbose", "--table", "--json", "--token-url", "--bearer-file",
        "-u, --user USER[:PASSWORD]", "--connect-timeout S", "Exit codes:", "  6  HTTP error"}) {
    EXPECT_TRUE(Holds(help.out, option)) << option;
  }
  const ProgramResult version = RunRestclient({"--version"});
  EXPECT_EQ(version.out, "restclient " RESTCLIENT_VERSION "\n");
}

}  // namespace
}  // namespace RESTClient::test
