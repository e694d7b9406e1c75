// Request bodies nested without end: the server answers 400 instead of
// walking them, whether it reads them directly or over HTTP, and goes on
// serving. The direct reads run on a 1 MiB stack, where a walk that
// recurses once per level overflows after a few thousand levels.
#include <gtest/gtest.h>

#include <string>

#include "InProcessServer.h"
#include "JsonBody.h"
#include "support/SmallStack.h"

namespace RESTClient::sampleserver::test {
namespace {

constexpr size_t kDeep = 100'000;

std::string NestedArrays(size_t levels, std::string_view inner = "") {
  return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

std::string NestedObjects(size_t levels) {
  std::string text;
  for (size_t level = 0; level < levels; ++level) text += R"({"a":)";
  text += "1";
  return text + std::string(levels, '}');
}

struct DeepCase {
  const char* name;
  std::string body;
};

const DeepCase kDeepBodies[] = {
    {"Arrays", NestedArrays(kDeep)},
    {"OneItemArrayAroundArrays", NestedArrays(kDeep, R"({"name":"x","price":1})")},
    {"Objects", NestedObjects(kDeep)},
    {"DeepMemberOfAnItem", R"({"name":"x","price":1,"extra":)" + NestedArrays(kDeep) + "}"},
};

TEST(JsonBodyDepth, DeepBodiesAreRefusedWithoutWalkingThem) {
  for (const DeepCase& deep : kDeepBodies) {
    SCOPED_TRACE(deep.name);
    Request request;
    request.method = "POST";
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = deep.body;
    Response failure;
    bool read = true;
    ASSERT_TRUE(RESTClient::test::RunOnSmallStack(
        [&] { read = ReadJsonBody(request, failure).has_value(); }));
    EXPECT_FALSE(read);
    EXPECT_EQ(failure.status, 400);
    EXPECT_EQ(ParsedJson(failure.body).value("error", ""), "invalid_json");
  }
}

TEST(JsonBodyDepth, NestingWithinTheLimitIsRead) {
  Request request;
  request.body = NestedArrays(kMaxJsonBodyDepth);
  Response failure;
  EXPECT_TRUE(ReadJsonBody(request, failure).has_value());
  request.body = NestedArrays(kMaxJsonBodyDepth + 1);
  EXPECT_FALSE(ReadJsonBody(request, failure).has_value());
  EXPECT_EQ(failure.status, 400);
}

TEST(JsonBodyDepth, TheServerAnswersADeepItemAndGoesOn) {
  InProcessServer server;
  const HeaderField json{"Content-Type", "application/json"};
  for (const DeepCase& deep : kDeepBodies) {
    SCOPED_TRACE(deep.name);
    const Fetched created = server.send("POST", "/items", deep.body, {json});
    EXPECT_EQ(created.status, 400);
    EXPECT_EQ(ParsedJson(created.body).value("error", ""), "invalid_json");
    const Fetched replaced = server.send("PUT", "/items/1", deep.body, {json});
    EXPECT_EQ(replaced.status, 400);
  }
  EXPECT_EQ(server.get("/items").status, 200);
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
