// Deeply nested answers from a hostile token endpoint: reading them must not
// recurse once per level, so they are tried on a 1 MiB stack (the Windows
// default) as well as on the test's own thread. A nested "error" is no
// error code (RFC 6749 5.2) and refuses the answer; nesting elsewhere is
// read like any other value.
#include <string>

#include "OAuthFixture.h"
#include "support/SmallStack.h"

namespace RESTClient::test {
namespace {

constexpr size_t kLevels = 100000;

std::string NestedArrays(size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

std::string NestedObjects(size_t levels) {
  std::string text;
  for (size_t i = 0; i < levels; ++i) text += R"({"a":)";
  text += "1";
  return text + std::string(levels, '}');
}

struct NestingCase {
  const char* name;
  int status;
  std::string body;
  int32_t expected;                     // the result of SendTokenRequest
  std::optional<std::u16string> token;  // when the result is 1
};

std::vector<NestingCase> NestingCases() {
  const std::string arrays = NestedArrays(kLevels);
  return {
      {"nested error, status 400", 400, R"({"error":)" + arrays + "}", kOAuthMalformedErrorAnswer,
       std::nullopt},
      {"nested error, status 200", 200, R"({"access_token":"t","error":)" + arrays + "}",
       kOAuthMalformedErrorAnswer, std::nullopt},
      {"nested error object", 401, R"({"error":)" + NestedObjects(kLevels) + "}",
       kOAuthMalformedErrorAnswer, std::nullopt},
      {"nested member beside the token", 200,
       R"({"access_token":"t","x":)" + arrays + R"(,"y":)" + NestedObjects(kLevels) + "}", 1, u"t"},
      {"nested description", 400, R"({"error":"invalid_grant","error_description":)" + arrays + "}",
       1, std::nullopt},
      {"a whole answer of nested arrays", 200, NestedArrays(kOAuthAnswerLimit / 2),
       kOAuthNotJsonObject, std::nullopt},
      {"unclosed nesting", 200, R"({"access_token":"t","x":)" + std::string(kLevels, '['),
       kOAuthNotJson, std::nullopt},
  };
}

class DeepNesting : public OAuthTest {
 protected:
  void Expect(const NestingCase& nesting) {
    SCOPED_TRACE(nesting.name);
    server.enqueue(JsonAnswer(nesting.status, nesting.body));
    ResponsePointer response;
    EXPECT_EQ(Send(request, response), nesting.expected);
    if (response != nullptr) {
      EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), nesting.token);
    }
  }
};

TEST_F(DeepNesting, IsReadOnAOneMebibyteStack) {
  for (const NestingCase& nesting : NestingCases()) {
    ASSERT_TRUE(RunOnSmallStack([&] { Expect(nesting); }));
  }
}

TEST_F(DeepNesting, IsReadOnTheTestThread) {
  for (const NestingCase& nesting : NestingCases()) Expect(nesting);
}

}  // namespace
}  // namespace RESTClient::test
