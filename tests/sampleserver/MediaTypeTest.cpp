// Content-Type values: the media type and its charset.
#include <gtest/gtest.h>

#include "MediaType.h"

namespace RESTClient::sampleserver {
namespace {

// The type is matched in lower case, but the charset keeps its spelling and loses only its quotes.
// A ';' inside quotes does not end a parameter. A "+json" suffix counts as JSON; text/json and
// application/jsonp do not.
TEST(MediaType, TypeAndCharset) {
  // When parsed is false the other expectations are never looked at, so those rows just fill them
  // in.
  struct Case {
    const char* value;
    bool parsed;
    const char* type;
    const char* charset;  // null: none
    bool json;
    bool form;
  };
  const Case cases[] = {
      {"application/json", true, "application/json", nullptr, true, false},
      {"Application/JSON; Charset=UTF-16", true, "application/json", "UTF-16", true, false},
      {"application/json;charset=\"Shift_JIS\"", true, "application/json", "Shift_JIS", true,
       false},
      {"application/json; foo=\"a;b\"; charset=latin1", true, "application/json", "latin1", true,
       false},
      {"application/json;", true, "application/json", nullptr, true, false},
      {"application/problem+json", true, "application/problem+json", nullptr, true, false},
      {"application/x-www-form-urlencoded; charset=UTF-8", true,
       "application/x-www-form-urlencoded", "UTF-8", false, true},
      {"text/json", true, "text/json", nullptr, false, false},
      {"application/jsonp", true, "application/jsonp", nullptr, false, false},
      {"json", false, "", nullptr, false, false},
      {"", false, "", nullptr, false, false},
      {"application/", false, "", nullptr, false, false},
      {"application/json; charset", false, "", nullptr, false, false},
      {"application/json; charset=\"UTF-8", false, "", nullptr, false, false},
  };
  for (const Case& c : cases) {
    const std::optional<MediaType> media = ParseMediaType(c.value);
    // Must hold before the checks below, which read the parsed value; a value that was rightly
    // refused ends its round at the next line.
    ASSERT_EQ(media.has_value(), c.parsed) << c.value;
    if (!media) continue;
    EXPECT_EQ(media->type, c.type) << c.value;
    // The null pointer becomes nullopt, so a missing charset is told apart from an empty one.
    EXPECT_EQ(media->charset, c.charset ? std::optional<std::string>(c.charset) : std::nullopt)
        << c.value;
    EXPECT_EQ(media->isJson(), c.json) << c.value;
    EXPECT_EQ(media->isForm(), c.form) << c.value;
  }
}

}  // namespace
}  // namespace RESTClient::sampleserver
