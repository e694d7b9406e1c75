// PlanBody on its own: what a final head says about its body, decided
// before any of the body is read.
#include "httpclient/ResponseBodyPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RESTClient::transport {
namespace {

struct PlanCase {
  const char* what;
  std::vector<std::string> lines;  // status line and fields
  // The head alone cannot tell this: the same Content-Length announces a body after a GET and none
  // after a HEAD.
  bool headRequest;
  bool followRedirects;
  BodyPlan plan;
};

TEST(ResponseBodyPlan, FromTheFinalHead) {
  // The rows also fix which rule wins. A redirect to follow comes before both the HEAD rule and
  // the size check, and HEAD, 204 and 304 give kNone although 5000 is over the limit. Chunked sets
  // the length aside, so its 5000 is not too large either, and lengths that disagree count as no
  // length.
  const PlanCase cases[] = {
      {"length within the limit",
       {"HTTP/1.1 200 OK", "Content-Length: 100"},
       false,
       true,
       BodyPlan::kLength},
      {"length over the limit",
       {"HTTP/1.1 200 OK", "Content-Length: 101"},
       false,
       true,
       BodyPlan::kTooLarge},
      {"HEAD announces no body",
       {"HTTP/1.1 200 OK", "Content-Length: 5000"},
       true,
       true,
       BodyPlan::kNone},
      {"204", {"HTTP/1.1 204 No Content", "Content-Length: 5000"}, false, true, BodyPlan::kNone},
      {"304", {"HTTP/1.1 304 Not Modified", "Content-Length: 5000"}, false, true, BodyPlan::kNone},
      {"chunked",
       {"HTTP/1.1 200 OK", "Transfer-Encoding: chunked", "Content-Length: 5000"},
       false,
       true,
       BodyPlan::kChunked},
      {"until the connection closes", {"HTTP/1.1 200 OK"}, false, true, BodyPlan::kUntilClose},
      {"lengths that disagree",
       {"HTTP/1.1 200 OK", "Content-Length: 1", "Content-Length: 2"},
       false,
       true,
       BodyPlan::kUntilClose},
      {"redirect to follow",
       {"HTTP/1.1 302 Found", "Location: /next", "Content-Length: 5000"},
       false,
       true,
       BodyPlan::kFollow},
      {"redirect of a HEAD",
       {"HTTP/1.1 303 See Other", "Location: /next"},
       true,
       true,
       BodyPlan::kFollow},
      {"redirect not followed",
       {"HTTP/1.1 302 Found", "Location: /next", "Content-Length: 9"},
       false,
       false,
       BodyPlan::kLength},
      {"redirect without Location",
       {"HTTP/1.1 302 Found", "Content-Length: 9"},
       false,
       true,
       BodyPlan::kLength},
      {"a 300 is no redirect followed",
       {"HTTP/1.1 300 Choices", "Location: /next"},
       false,
       true,
       BodyPlan::kUntilClose},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeResponse response;
    // These limits concern the head only; the body's limit is the 100 handed to PlanBody below.
    ResponseHead head(response, DefaultHeadLimits());
    for (const std::string& line : c.lines) {
      ASSERT_EQ(head.OnLine(line + "\r\n"), ResponseHead::Verdict::kContinue);
    }
    // The blank line completes the head. PlanBody is asked only after it, when all fields are
    // known.
    ASSERT_EQ(head.OnLine("\r\n"), ResponseHead::Verdict::kContinue);
    // With a limit of 100, a length of 100 still gives kLength and 101 gives kTooLarge.
    EXPECT_EQ(PlanBody(head, c.headRequest, c.followRedirects, 100), c.plan);
  }
}

}  // namespace
}  // namespace RESTClient::transport
