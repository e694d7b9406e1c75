// What restclient takes the module to have done with a Content-Encoding: the
// same rule as the module's (gzip alone is undone, spaces around it aside).
#include <gtest/gtest.h>

#include "BodyCoding.h"

namespace RESTClient::host {
namespace {

using State = BodyCoding::State;

// Passes each header value through ClassifyContentEncoding and its result on to
// DescribeBodyCoding, checking the state and the words made from it. The value counts as a whole,
// in any case of letters: a list such as "gzip, gzip" stays coded although it names nothing but
// gzip.
TEST(BodyCoding, OnlyGzipIsUndoneAndEveryOtherCodingStays) {
  struct Case {
    std::u16string value;
    State state;
    // UTF-8, while the value is UTF-16: U+00FC comes out as the bytes C3 BC. Outer spaces are gone
    // (" br " gives "br"), but a tab is kept and so makes "\tgzip" another coding.
    std::string described;
  };
  const Case cases[] = {
      {u"", State::kNone, ""},
      {u"  ", State::kNone, ""},
      {u"identity", State::kNone, ""},
      {u" IDENTITY ", State::kNone, ""},
      {u"gzip", State::kGzipUndone, "gzip undone"},
      {u"GZIP", State::kGzipUndone, "gzip undone"},
      {u"  gzip ", State::kGzipUndone, "gzip undone"},
      {u"\tgzip", State::kStillCoded, "still coded with \tgzip"},
      {u"x-gzip", State::kStillCoded, "still coded with x-gzip"},
      {u"deflate", State::kStillCoded, "still coded with deflate"},
      {u" br ", State::kStillCoded, "still coded with br"},
      {u"gzip, deflate", State::kStillCoded, "still coded with gzip, deflate"},
      {u"gzip, gzip", State::kStillCoded, "still coded with gzip, gzip"},
      {u"identity, gzip", State::kStillCoded, "still coded with identity, gzip"},
      {u"z\u00fcrich", State::kStillCoded, "still coded with z\xC3\xBCrich"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.described));
    const BodyCoding coding = ClassifyContentEncoding(c.value);
    EXPECT_EQ(coding.state, c.state);
    EXPECT_EQ(DescribeBodyCoding(coding), c.described);
  }
}

}  // namespace
}  // namespace RESTClient::host
