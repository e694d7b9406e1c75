// The printed form of a response head and body.
#include <gtest/gtest.h>

#include "ResponseOutput.h"

namespace RESTClient::host {
namespace {

// Checks how a response's status, header lines and body become the text that is printed: UTF-16
// goes in, UTF-8 comes out, and the head's CR LF line ends become LF.
TEST(ResponseOutput, HeadIsStatusLineHeaderLinesAndAnEmptyLine) {
  struct Case {
    ResponseHead head;
    std::string printed;
  };
  const Case cases[] = {
      {{404, u"Not Found", u"Content-Length: 3"}, "HTTP 404 Not Found\nContent-Length: 3\n\n"},
      {{200, u"", u""}, "HTTP 200\n\n"},  // no reason phrase (HTTP/2)
      {{200, u"OK", u""}, "HTTP 200 OK\n\n"},
      {{200, u"OK", u"A: 1\r\nB: zwei\r\nC:"}, "HTTP 200 OK\nA: 1\nB: zwei\nC:\n\n"},
      {{201, u"Cr\u00e9\u00e9", u"X-Name: J\u00fcrgen"},
       "HTTP 201 Cr\xC3\xA9\xC3\xA9\nX-Name: J\xC3\xBCrgen\n\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatResponseHead(c.head), c.printed);
  }
}

TEST(ResponseOutput, StatusLineOfTheMessagesHasTheReasonWhenThereIsOne) {
  EXPECT_EQ(FormatStatusLine({404, u"Not Found", u""}), "404 Not Found");
  EXPECT_EQ(FormatStatusLine({400, u"", u"X: 1"}), "400");
}

// Null and empty text both give an empty string. Unlike the head, the body keeps its CR LF, and
// the surrogate pair of U+1F44B becomes one UTF-8 sequence of four bytes.
TEST(ResponseOutput, BodyIsUtf8AndNothingForNoText) {
  EXPECT_EQ(FormatBody(nullptr), "");
  EXPECT_EQ(FormatBody(u""), "");
  EXPECT_EQ(FormatBody(u"line 1\r\n\u20ac \U0001F44B"), "line 1\r\n\xE2\x82\xAC \xF0\x9F\x91\x8B");
}

}  // namespace
}  // namespace RESTClient::host
