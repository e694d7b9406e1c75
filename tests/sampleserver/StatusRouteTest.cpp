// /status/{code}: every code from 200 to 599 comes back with its error
// body (none for 204, 205 and 304), 401 with its challenge; any other code, and
// nothing else about the request, changes that.
#include <gtest/gtest.h>

#include <string>

#include "InProcessServer.h"
#include "JsonReply.h"

namespace RESTClient::sampleserver::test {
namespace {

TEST(StatusRoute, AnswersEveryCodeInRange) {
  const InProcessServer server;
  for (int code = 200; code <= 599; ++code) {
    const std::string path = "/status/" + std::to_string(code);
    const Fetched answer = server.get(path);
    ASSERT_EQ(answer.status, code) << path;
    if (code == 204 || code == 205 || code == 304) {
      EXPECT_EQ(answer.body, "") << path;
      EXPECT_FALSE(answer.header("Content-Type")) << path;
    } else {
      EXPECT_EQ(answer.header("Content-Type"), kJsonUtf8) << path;
      EXPECT_EQ(ParsedJson(answer.body), (Json{{"error", "status_" + std::to_string(code)},
                                               {"error_description", "the status you asked for"}}))
          << path << "\n"
          << answer.body;
    }
    EXPECT_EQ(answer.header("WWW-Authenticate").has_value(), code == 401) << path;
    EXPECT_FALSE(answer.header("Allow")) << path;
    EXPECT_FALSE(answer.header("Location")) << path;
  }
  EXPECT_EQ(server.get("/status/401").header("WWW-Authenticate"), "Bearer realm=\"sample\"");
}

TEST(StatusRoute, AnswersAnyMethod) {
  const InProcessServer server;
  for (const char* method : {"POST", "PUT", "PATCH", "DELETE", "OPTIONS"}) {
    const Fetched answer = server.send(method, "/status/503", "{\"ignored\":true}");
    EXPECT_EQ(answer.status, 503) << method;
    EXPECT_EQ(ParsedJson(answer.body).value("error", ""), "status_503") << method;
  }
  const Fetched head = Send({"HEAD", server.url("/status/418"), {}, {}});
  EXPECT_EQ(head.status, 418);
  EXPECT_EQ(head.body, "");
}

TEST(StatusRoute, RefusesCodesOutOfRange) {
  const InProcessServer server;
  for (const char* path : {"/status", "/status/", "/status/199", "/status/100", "/status/600",
                           "/status/99", "/status/2000", "/status/0200", "/status/20x",
                           "/status/+20", "/status/-200", "/status/200/x", "/status/%20200"}) {
    const Fetched answer = server.get(path);
    EXPECT_EQ(answer.status, 400) << path;
    const Json error = ParsedJson(answer.body);
    EXPECT_EQ(error.value("error", ""), "invalid_request") << path;
    EXPECT_NE(error.value("error_description", "").find("200 to 599"), std::string::npos)
        << answer.body;
  }
  EXPECT_EQ(server.get("/statuses").status, 404);
  EXPECT_EQ(server.get("/stats").status, 200);
}

TEST(RouteList, NamesTheRoutesToTryAClientOn) {
  const InProcessServer server;
  const Json list = ParsedJson(server.get("/").body);
  ASSERT_TRUE(list["routes"].is_array()) << list;
  for (const char* route : {"GET /hello[?charset=", "ANY /echo", "ANY /status/{200..599}"}) {
    const auto named = std::ranges::any_of(list["routes"], [&](const Json& entry) {
      return entry.get<std::string>().starts_with(route);
    });
    EXPECT_TRUE(named) << route << "\n" << list;
  }
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
