// Base64 of Basic credentials.
#include <gtest/gtest.h>

#include "Base64Decode.h"

namespace RESTClient::sampleserver {
namespace {

TEST(Base64, DecodesWholeGroupsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"YQ==", "a"},
      {"YWI=", "ab"},
      {"YWJj", "abc"},
      {"aWQ6c2VjcmV0", "id:secret"},
      {"+/+/", "\xFB\xFF\xBF"},
      {"YQ", std::nullopt},    // no padding
      {"YQ=", std::nullopt},   // not a whole group
      {"Y===", std::nullopt},  // too much padding
      {"YQ=a", std::nullopt},  // padding inside
      {"YW J", std::nullopt},  // blank
      {"YWJ-", std::nullopt},  // base64url's alphabet
  };
  for (const Case& c : cases) EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace RESTClient::sampleserver
