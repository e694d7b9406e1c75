// restclient --table and --json: a JSON body retrieved into a table and
// printed, with a token from --token-url or a bearer token, and the ways a
// retrieval gives no table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AuthorizationServer.h"
#include "FailureCheck.h"
#include "RestclientProgram.h"
#include "TokenArguments.h"

namespace RESTClient::test {
namespace {

// The program is run as a child against a local server that issues tokens and serves JSON, and its
// stdout, stderr and exit code are compared with fixed texts. Successful runs must print the table
// or the JSON and nothing on stderr, failed ones a message and no table. The server's recorded
// requests show what was really sent: the headers, and how often a token was fetched.
constexpr const char* kItemsTable =
    "    id | name   |  price\n"
    "number | string | number\n"
    "-------+--------+-------\n"
    "     1 | desk   |  120.5\n"
    "     2 | lamp   |     19\n"
    "(2 rows)\n";

// New for each test, so the counts of requests below start at zero.
class RestclientTable : public ::testing::Test {
 protected:
  AuthorizationServer server;
  SecretFiles files;
};

TEST_F(RestclientTable, RowsOfAProtectedResourceAsTableOrJson) {
  // The two ways to a token: withToken makes the program fetch one from the token endpoint,
  // withBearer hands it a finished one from a file.
  const std::vector<std::string> withToken = ClientCredentialsOptions(server, files);
  const std::vector<std::string> withBearer = {"--bearer-file", files.staticToken.path()};
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    std::optional<std::string> accept = std::nullopt;  // the Accept header given with -H
  };
  // Both token sources must give the same output. In the table numbers are aligned right and
  // strings left, and an empty array prints only its row count, without a header.
  const Case cases[] = {
      {Joined(withToken, {"--table", server.url("/items")}), kItemsTable},
      {Joined(withToken, {"--json", server.url("/items")}), std::string(kItemsJson) + "\n"},
      {Joined(withBearer, {"--table", server.url("/items")}), kItemsTable},
      {Joined(withBearer, {"--json", "-H", "Accept: application/json", server.url("/items")}),
       std::string(kItemsJson) + "\n", "application/json"},
      // An empty array is an empty table, and no failure.
      {Joined(withToken, {"--table", server.url("/empty")}), "(0 rows)\n"},
      {Joined(withToken, {"--json", server.url("/empty")}), "[]\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments);
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.arguments);
    EXPECT_EQ(result.err, "");
    // The server keeps the requests of all cases, so the last one belongs to the run just made.
    // back() needs at least one entry, which a run that printed rows has caused.
    const RecordedRequest request = server.resourceRequests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_TRUE(request.header("Authorization").has_value());
    if (c.accept) {
      // A header given with -H must take the place of a default one, not stand beside it.
      EXPECT_EQ(request.headerCount("Accept"), 1u);
      EXPECT_EQ(request.header("Accept"), c.accept);
    }
  }
}

// Repeated retrievals of one process share one token exchange.
TEST_F(RestclientTable, RepeatedRetrievalsCostOneTokenExchange) {
  const ProgramResult result =
      RunRestclient(Joined(ClientCredentialsOptions(server, files),
                           {"--table", "--repeat", "20", server.url("/items")}));
  EXPECT_EQ(result.exitCode, 0) << Shown(result);
  // The table is printed once, although it was retrieved 20 times.
  EXPECT_EQ(result.out, kItemsTable);
  // 20 retrievals need 20 resource requests but a single token request; a second one would mean
  // that the token was not kept between them.
  EXPECT_EQ(server.tokenRequests().size(), 1u);
  EXPECT_EQ(server.resourceRequests().size(), 20u);
  // 0 and 1001 lie outside the accepted counts, "x" is no number and "-1" is negative; each is a
  // usage error with exit code 2.
  for (const char* count : {"0", "1001", "x", "-1"}) {
    const ProgramResult refused =
        RunRestclient({"--table", "--repeat", count, server.url("/items")});
    EXPECT_EQ(refused.exitCode, 2) << count;
  }
  const ProgramResult withoutTable = RunRestclient({"--repeat", "2", server.url("/items")});
  EXPECT_EQ(withoutTable.exitCode, 2);
  EXPECT_NE(withoutTable.err.find("--repeat goes with --table or --json"), std::string::npos);
}

TEST_F(RestclientTable, NoTableWhenTheAnswerIsNoTable) {
  const std::vector<std::string> withToken = ClientCredentialsOptions(server, files);
  const std::vector<std::string> withBearer = {"--bearer-file", files.staticToken.path()};
  const ClosedPort closed;
  struct Case {
    FailureCase failure;
    std::string out;
  };
  // The exit code tells how far the run came: 3 when no connection was made, 4 when an answer came
  // whose body gives no table, 6 when the server answered with an error status. For a 401 the
  // message depends on where the token came from: --token-url, a bearer token, or none. That last
  // row ends at "it wants", which leaves the rest of the message open.
  const Case cases[] = {
      {{Joined(withToken, {"--table", server.url("/missing")}), 6,
        "no table: the server answered 404 Not Found\n"},
       ""},
      {{Joined(withBearer, {"--json", server.url("/missing")}), 6,
        "no table: the server answered 404 Not Found\n"},
       ""},
      {{Joined(withToken, {"--table", server.url("/refusing")}), 6,
        "no table: the server answered 401 Unauthorized (it refused the access token from "
        "--token-url)\n"},
       ""},
      {{Joined(withBearer, {"--table", server.url("/refusing")}), 6,
        "no table: the server answered 401 Unauthorized (it refused the bearer token; it may have "
        "expired)\n"},
       ""},
      {{{"--table", server.url("/items")},
        6,
        "no table: the server answered 401 Unauthorized (it wants"},
       ""},
      {{Joined(withToken, {"--table", server.url("/not-json")}), 4,
        "-303: the body is not valid JSON (the response body must be JSON)\n"},
       ""},
      {{Joined(withBearer, {"--json", server.url("/scalar")}), 4,
        "-304: the JSON body is not a table (an array of objects, or an object)\n"},
       ""},
      {{{"--table", closed.url()}, 3, "-102: could not connect to the server"}, ""},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunRestclient(c.failure.arguments);
    ExpectFailure(c.failure, result);
    // The reason belongs on stderr, so whoever reads stdout gets no partial or misleading table.
    EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.failure.arguments);
  }
}

}  // namespace
}  // namespace RESTClient::test
