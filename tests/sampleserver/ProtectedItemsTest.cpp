// /protected/items: the collection behind a bearer token (RFC 6750), with
// the scope each method needs, and tokens that end.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "InProcessServer.h"

namespace RESTClient::sampleserver::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kAppSecret = "s3cret:+%& x";
const HeaderField kJson{"Content-Type", "application/json"};
constexpr const char* kItem = R"({"name":"Lamp","price":19.9})";

constexpr const char* kNoError = "Bearer realm=\"sample\"";
constexpr const char* kInvalidToken = "Bearer realm=\"sample\", error=\"invalid_token\"";
constexpr const char* kInvalidRequest = "Bearer realm=\"sample\", error=\"invalid_request\"";
constexpr const char* kNeedsRead =
    "Bearer realm=\"sample\", error=\"insufficient_scope\", scope=\"items:read\"";
constexpr const char* kNeedsWrite =
    "Bearer realm=\"sample\", error=\"insufficient_scope\", scope=\"items:write\"";

TEST(ProtectedItems, TokensAndScopesDecide) {
  const InProcessServer server;
  const std::map<std::string, std::string> authorization = {
      {"none", ""},
      {"basic", BasicCredentials("app", kAppSecret)},
      {"bare", "Bearer"},
      {"spaced", "Bearer a b"},
      {"unknown", "Bearer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {"read", "Bearer " + ClientToken(server, "reader", "reader-secret")},
      {"write", "Bearer " + ClientToken(server, "app", kAppSecret, "items:write")},
      {"both", "bearer " + ClientToken(server, "app", kAppSecret, "items:read items:write")},
  };
  for (const auto& [name, value] : authorization) ASSERT_NE(value, "Bearer ") << name;

  struct Case {
    std::string token;
    std::string method;
    std::string path;
    long status;
    std::string challenge;  // WWW-Authenticate, empty for none
  };
  const Case cases[] = {
      {"none", "GET", "/protected/items", 401, kNoError},
      {"basic", "GET", "/protected/items", 401, kNoError},
      {"bare", "GET", "/protected/items", 400, kInvalidRequest},
      {"spaced", "GET", "/protected/items", 400, kInvalidRequest},
      {"unknown", "GET", "/protected/items", 401, kInvalidToken},
      {"unknown", "DELETE", "/protected/items/1", 401, kInvalidToken},
      {"read", "GET", "/protected/items", 200, ""},
      {"read", "HEAD", "/protected/items/1", 200, ""},
      {"read", "POST", "/protected/items", 403, kNeedsWrite},
      {"read", "PUT", "/protected/items/1", 403, kNeedsWrite},
      {"read", "DELETE", "/protected/items/1", 403, kNeedsWrite},
      {"write", "GET", "/protected/items/1", 403, kNeedsRead},
      {"write", "POST", "/protected/items", 201, ""},
      {"write", "PUT", "/protected/items/5", 200, ""},
      {"write", "POST", "/protected/items/5", 200, ""},
      {"write", "DELETE", "/protected/items/5", 204, ""},
      {"both", "GET", "/protected/items/5", 404, ""},
      {"both", "POST", "/protected/items", 201, ""},
      {"both", "GET", "/protected/items/6", 200, ""},
  };
  for (const Case& c : cases) {
    std::vector<HeaderField> headers = {kJson};
    if (!authorization.at(c.token).empty()) {
      headers.push_back({"Authorization", authorization.at(c.token)});
    }
    const bool withBody = c.method == "POST" || c.method == "PUT";
    const Fetched answer = Send({c.method, server.url(c.path), headers,
                                 withBody ? std::optional<std::string>(kItem) : std::nullopt});
    const std::string shown = c.token + ": " + c.method + " " + c.path;
    EXPECT_EQ(answer.status, c.status) << shown << "\n" << answer.body;
    EXPECT_EQ(answer.header("WWW-Authenticate").value_or(""), c.challenge) << shown;
    if (c.status == 201) {
      EXPECT_TRUE(answer.header("Location").value_or("").starts_with("/protected/items/")) << shown;
    }
    if (!c.challenge.empty()) {
      EXPECT_FALSE(ParsedJson(answer.body).value("error", "").empty()) << shown;
    }
  }
  // One collection behind both routes.
  EXPECT_EQ(ParsedJson(server.get("/items/6").body)["name"], "Lamp");
  EXPECT_EQ(server.stats().protectedRequests, std::size(cases));
}

TEST(ProtectedItems, TwoAuthorizationHeadersAreMalformed) {
  const InProcessServer server;
  const std::string token = "Bearer " + ClientToken(server, "reader", "reader-secret");
  const Fetched answer =
      server.get("/protected/items", {{"Authorization", token}, {"Authorization", token}});
  EXPECT_EQ(answer.status, 400);
  EXPECT_EQ(answer.header("WWW-Authenticate"), kInvalidRequest);
}

TEST(ProtectedItems, TokensEndWithTheirLifetime) {
  InProcessServer server;
  const HeaderField brief{"Authorization",
                          "Bearer " + ClientToken(server, "brief", "brief-secret")};
  const HeaderField app{"Authorization", "Bearer " + ClientToken(server, "app", kAppSecret)};
  EXPECT_EQ(server.get("/protected/items", {brief}).status, 200);

  server.advanceClock(milliseconds(7999));
  EXPECT_EQ(server.get("/protected/items", {brief}).status, 200);
  server.advanceClock(milliseconds(1));  // 8 s: over
  const Fetched expired = server.get("/protected/items", {brief});
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.header("WWW-Authenticate"), kInvalidToken);
  EXPECT_EQ(server.get("/protected/items", {app}).status, 200);

  server.advanceClock(seconds(292));  // 300 s
  EXPECT_EQ(server.get("/protected/items", {app}).status, 401);
  // A new token is good again.
  const HeaderField renewed{"Authorization",
                            "Bearer " + ClientToken(server, "brief", "brief-secret")};
  EXPECT_EQ(server.get("/protected/items", {renewed}).status, 200);
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
