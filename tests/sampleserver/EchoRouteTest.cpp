// /echo: method, raw query, headers and body as the server received them,
// credential values masked, the body as hex and (when it is UTF-8) text.
#include <gtest/gtest.h>

#include <string>

#include "InProcessServer.h"
#include "JsonReply.h"

namespace RESTClient::sampleserver::test {
namespace {

// The values of the echoed headers of that name (any case), in order.
std::vector<std::string> EchoedValues(const Json& echo, std::string_view name) {
  std::vector<std::string> values;
  for (const Json& header : echo["headers"]) {
    if (EqualsIgnoringCase(header["name"].get<std::string>(), name)) {
      values.push_back(header["value"]);
    }
  }
  return values;
}

TEST(EchoRoute, ShowsMethodQueryAndBody) {
  const InProcessServer server;
  struct Case {
    std::string method;
    std::string pathAndQuery;
    std::optional<std::string> body;
    std::string query;    // as echoed
    std::string bodyHex;  // as echoed
    Json bodyText;        // as echoed: a string or null
  };
  const Case cases[] = {
      {"GET", "/echo", {}, "", "", ""},
      {"GET", "/echo?", {}, "", "", ""},
      // Raw: escapes, order, repeats and empty members as sent.
      {"GET", "/echo?b=2&a=%41&&b=1&flag", {}, "b=2&a=%41&&b=1&flag", "", ""},
      {"GET", "/ech%6F?x=%20", {}, "x=%20", "", ""},  // the path is matched decoded
      {"POST", "/echo",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       "", "4772c3bcc39f65", "Gr\u00fc\u00dfe"},
      {"PUT", "/echo?id=7", std::string("a\0b", 3), "id=7", "610062", std::string("a\0b", 3)},
      {"PATCH", "/echo", "\xF0\x9F\x91\x8B", "", "f09f918b", "\U0001F44B"},
      {"DELETE", "/echo", "", "", "", ""},
      {"OPTIONS", "/echo", {}, "", "", ""},
      // Not UTF-8: truncated, a stray continuation, overlong, a surrogate,
      // beyond U+10FFFF, a byte UTF-8 never uses.
      {"POST", "/echo", "ok\xC3", "", "6f6bc3", nullptr},
      {"POST", "/echo", "\x80", "", "80", nullptr},
      {"POST", "/echo", "\xC0\x80", "", "c080", nullptr},
      {"POST", "/echo", "\xED\xA0\x80", "", "eda080", nullptr},
      {"POST", "/echo", "\xF4\x90\x80\x80", "", "f4908080", nullptr},
      {"POST", "/echo", std::string("\x00\xFF", 2), "", "00ff", nullptr},
  };
  for (const Case& c : cases) {
    const std::string shown = c.method + " " + c.pathAndQuery + " " + c.bodyHex;
    const Fetched answer = Send({c.method, server.url(c.pathAndQuery), {}, c.body});
    ASSERT_EQ(answer.status, 200) << shown;
    EXPECT_EQ(answer.header("Content-Type"), kJsonUtf8) << shown;
    const Json echo = ParsedJson(answer.body);
    ASSERT_TRUE(echo.is_object()) << shown << "\n" << answer.body;
    EXPECT_EQ(echo["method"], c.method) << shown;
    EXPECT_EQ(echo["path"], "/echo") << shown;
    EXPECT_EQ(echo["query"], c.query) << shown;
    EXPECT_EQ(echo["body_length"], c.bodyHex.size() / 2) << shown;
    EXPECT_EQ(echo["body_hex"], c.bodyHex) << shown;
    EXPECT_EQ(echo["body_text"], c.bodyText) << shown;
  }
}

TEST(EchoRoute, ShowsHeadersAndMasksCredentials) {
  const InProcessServer server;
  const Fetched answer = server.send("POST", "/echo", "{}",
                                     {{"X-Trace", "first"},
                                      {"Authorization", "Bearer secret-token"},
                                      {"proxy-authorization", "Basic cHJveHk6c2VjcmV0"},
                                      {"COOKIE", "session=secret-cookie"},
                                      {"Content-Type", "application/json"},
                                      {"x-trace", "second"}});
  ASSERT_EQ(answer.status, 200);
  for (const char* secret : {"secret-token", "cHJveHk6c2VjcmV0", "secret-cookie"}) {
    EXPECT_EQ(answer.body.find(secret), std::string::npos) << secret << "\n" << answer.body;
  }
  const Json echo = ParsedJson(answer.body);
  ASSERT_TRUE(echo["headers"].is_array()) << answer.body;
  struct Expected {
    const char* name;
    std::vector<std::string> values;
  };
  const Expected expected[] = {
      {"Authorization", {"\u2026"}},
      {"Proxy-Authorization", {"\u2026"}},
      {"Cookie", {"\u2026"}},
      {"X-Trace", {"first", "second"}},  // one name: in the order sent
      {"Content-Type", {"application/json"}},
      {"Content-Length", {"2"}},
      {"Host", {server.url("").substr(7)}},
      // The HTTP library's notes on the connection are no headers.
      {"REMOTE_ADDR", {}},
      {"LOCAL_PORT", {}},
  };
  for (const Expected& header : expected) {
    EXPECT_EQ(EchoedValues(echo, header.name), header.values) << header.name;
  }
  EXPECT_EQ(echo["body_text"], "{}");
}

TEST(EchoRoute, HeadAnswersWithoutABody) {
  const InProcessServer server;
  const Fetched head = Send({"HEAD", server.url("/echo"), {}, {}});
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(head.header("Content-Type"), kJsonUtf8);
  EXPECT_EQ(server.get("/echo/more").status, 404);  // the route is /echo itself
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
