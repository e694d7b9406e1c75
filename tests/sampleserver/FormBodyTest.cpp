// application/x-www-form-urlencoded bodies of token requests.
#include <gtest/gtest.h>

#include "FormBody.h"
#include "ScopeSet.h"

namespace RESTClient::sampleserver {
namespace {

TEST(FormBody, DecodesFieldsAndRefusesRepeatsAndBrokenEscapes) {
  struct Case {
    // A C string, so no case here can hold a NUL byte.
    const char* body;
    // nullopt means the body is refused, whereas an empty FormFields is a successful parse of a
    // body without fields.
    std::optional<FormFields> fields;
    // Compared whole. The string passed in starts out empty, so "" also checks that a successful
    // parse leaves it untouched.
    const char* problem;
  };
  const Case cases[] = {
      {"", FormFields{}, ""},
      {"a=1&b=two+words", FormFields{{"a", "1"}, {"b", "two words"}}, ""},
      {"pass%20word=%3A%2b%25%26", FormFields{{"pass word", ":+%&"}}, ""},
      {"x=%e2%82%ac", FormFields{{"x", "\xE2\x82\xAC"}}, ""},
      {"&&flag&=v&", FormFields{{"flag", ""}, {"", "v"}}, ""},
      {"a==b", FormFields{{"a", "=b"}}, ""},
      {"a=1&a=2", std::nullopt, "the parameter a is given more than once"},
      {"a=%4", std::nullopt, "the body holds a broken %-escape"},
      {"a=%zz", std::nullopt, "the body holds a broken %-escape"},
      {"%=1", std::nullopt, "the body holds a broken %-escape"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(ParseForm(c.body, problem), c.fields) << c.body;
    EXPECT_EQ(problem, c.problem) << c.body;
  }
}

TEST(ScopeSet, ParsesSpaceSeparatedTokens) {
  // The tokens land in a set, so the order in which the request names them makes no difference.
  EXPECT_EQ(ParseScope("items:write items:read"), (ScopeSet{"items:read", "items:write"}));
  // The repeated b is kept once and the output is sorted, so "b a b" comes back as "a b".
  EXPECT_EQ(FormatScope(*ParseScope("b a b")), "a b");
  for (const char* malformed : {"", " a", "a ", "a  b", "a\tb", "a\"b", "a\\b", "caf\xC3\xA9"}) {
    EXPECT_FALSE(ParseScope(malformed)) << malformed;
  }
  EXPECT_TRUE(IsSubset({"a"}, {"a", "b"}));
  // An empty request asks for nothing that could be lacking.
  EXPECT_TRUE(IsSubset({}, {"a"}));
  EXPECT_FALSE(IsSubset({"a", "c"}, {"a", "b"}));
}

}  // namespace
}  // namespace RESTClient::sampleserver
