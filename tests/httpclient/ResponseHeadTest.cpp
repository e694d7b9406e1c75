// ResponseHead on its own: status lines, heads line by line as the HTTP
// library hands them over, and its limits.
#include "httpclient/ResponseHead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restclient/TransportFailure.h"

namespace RESTClient::transport {
namespace {

using Verdict = ResponseHead::Verdict;

TEST(StatusLine, TheGrammarAndTheRange) {
  struct Case {
    const char* line;
    bool valid;
    int32_t status;
    const char* reason;
  };
  // Runs of blanks or tabs separate the parts, the reason may be absent, and the status must be
  // exactly three digits from 100 to 999. The row with 4294967286 catches a parser that wraps: in
  // 32 signed bits it would read as -10. HTTP must be in capitals, and a version such as 11 or
  // 2258663541 is refused.
  const Case cases[] = {
      {"HTTP/1.1 200 OK", true, 200, "OK"},
      {"HTTP/1.0 404 Not Found", true, 404, "Not Found"},
      {"HTTP/2 200", true, 200, ""},
      {"HTTP/2 200 ", true, 200, ""},
      {"HTTP/3 103 Early Hints", true, 103, "Early Hints"},
      {"HTTP/1.1  301  Moved", true, 301, "Moved"},
      {"HTTP/1.1 100 Continue", true, 100, "Continue"},
      {"HTTP/1.1 999 Top", true, 999, "Top"},
      {"HTTP/1.1\t500\tBoom", true, 500, "Boom"},
      {"HTTP/2 -10", false, 0, ""},
      {"HTTP/2 4294967286", false, 0, ""},
      {"HTTP/2258663541 52", false, 0, ""},
      {"HTTP/1.1 099 Low", false, 0, ""},
      {"HTTP/1.1 52 Low", false, 0, ""},
      {"HTTP/1.1 1000 High", false, 0, ""},
      {"HTTP/1.1 200OK", false, 0, ""},
      {"HTTP/1.1 2OO OK", false, 0, ""},
      {"HTTP/1.1", false, 0, ""},
      {"HTTP/1.1 ", false, 0, ""},
      {"HTTP/ 200 OK", false, 0, ""},
      {"HTTP/1. 200 OK", false, 0, ""},
      {"HTTP/11 200 OK", false, 0, ""},
      {"http/1.1 200 OK", false, 0, ""},
      {"HTTQ/1.1 200 OK", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const Case& c : cases) {
    // A value that no valid line gives, so the check in the else branch can tell that a refused
    // line left the status untouched.
    int32_t status = -1;
    std::string_view reason = "untouched";
    EXPECT_EQ(ParseStatusLine(c.line, status, reason), c.valid) << c.line;
    if (c.valid) {
      EXPECT_EQ(status, c.status) << c.line;
      EXPECT_EQ(reason, c.reason) << c.line;
    } else {
      EXPECT_EQ(status, -1) << c.line;
    }
  }
}

class Head : public ::testing::Test {
 protected:
  // Feeds the lines (CR LF added to each) and answers the last verdict, or
  // the first that was not kContinue.
  Verdict Feed(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      // An empty string in the list becomes the bare CR LF that ends a head.
      const Verdict verdict = head.OnLine(line + "\r\n");
      if (verdict != Verdict::kContinue) return verdict;
    }
    return Verdict::kContinue;
  }

  // Must stay declared before head, which is initialised with it: members are constructed in the
  // order of their declaration.
  ExchangeResponse response;
  // Small limits that tests can reach with a few lines: 100 bytes a line, 400 bytes a head, 2
  // interim answers.
  ResponseHead head{response, HeadLimits{100, 400, 2}};
};

TEST_F(Head, KeepsTheFieldsOfTheFinalResponseOnly) {
  // The blank line after the 100 throws away X-Interim and starts a new head; the one after the
  // 201 ends the final head. Later lines are accepted and ignored, even one that looks like a
  // status line, so the status stays 201. The folded line fills the empty value of X-B without its
  // leading blanks.
  EXPECT_EQ(Feed({"HTTP/1.1 100 Continue", "X-Interim: 1", "", "HTTP/1.1 201 Made", "X-A:  1 ",
                  "X-B:", "  folded", "", "trailer: x", "HTTP/1.1 500 Boom"}),
            Verdict::kContinue);
  EXPECT_TRUE(head.finalHeadComplete());
  EXPECT_EQ(head.status(), 201);
  EXPECT_EQ(response.reason, "Made");
  ASSERT_EQ(response.fields.size(), 2u);
  EXPECT_EQ(response.fields[0].name, "X-A");
  EXPECT_EQ(response.fields[0].value, "1");
  EXPECT_EQ(response.fields[1].name, "X-B");
  EXPECT_EQ(response.fields[1].value, "folded");
}

TEST_F(Head, RefusesWhatBreaksHttp) {
  // A folded line needs a field before it in the same head; in the second row X-I belongs to the
  // interim head and cannot be continued. After an interim answer a status line must come next, so
  // another blank line is malformed too.
  const std::vector<std::vector<std::string>> heads = {
      {"HTTP/1.1 200 OK", " folded first"},
      {"HTTP/1.1 100 Continue", "X-I: 1", "", "HTTP/1.1 200 OK", "\tfolded first"},
      {"HTTP/1.1 100 Continue", "", "not a status line"},
      {"HTTP/1.1 100 Continue", "", ""},
      {"garbage"},
      {"HTTP/2 -10"},
  };
  for (const std::vector<std::string>& lines : heads) {
    ExchangeResponse fresh;
    // A new reader for each head, with the default limits, so that nothing left from the row
    // before and no small limit decides the verdict.
    ResponseHead reader(fresh, DefaultHeadLimits());
    Verdict verdict = Verdict::kContinue;
    for (const std::string& line : lines) {
      verdict = reader.OnLine(line + "\r\n");
      if (verdict != Verdict::kContinue) break;
    }
    EXPECT_EQ(verdict, Verdict::kMalformed) << ::testing::PrintToString(lines);
  }
}

TEST_F(Head, LimitsEveryLineTheWholeHeadAndInterimAnswers) {
  // One line over 100 bytes (its CR LF counted).
  EXPECT_EQ(Feed({"HTTP/1.1 200 OK", "X: " + std::string(96, 'a')}), Verdict::kTooLarge);
  // A separate reader, because the one above has already taken a status line. Here the line is the
  // first, and kMalformed instead of kTooLarge shows that it passed the length check: 3 + 95 + 2 =
  // 100.
  ExchangeResponse other;
  ResponseHead exact(other, HeadLimits{100, 400, 2});
  EXPECT_EQ(exact.OnLine("X: " + std::string(95, 'a') + "\r\n"), Verdict::kMalformed)
      << "exactly 100 bytes is no status line, but within the line limit";

  ExchangeResponse whole;
  ResponseHead wholeHead(whole, HeadLimits{100, 400, 2});
  Verdict verdict = wholeHead.OnLine("HTTP/1.1 200 OK\r\n");
  size_t lines = 0;
  // The bound of 100 ends the loop should the limit never take effect.
  while (verdict == Verdict::kContinue && lines < 100) {
    verdict = wholeHead.OnLine("X-Field: 0123456789\r\n");  // 21 bytes
    ++lines;
  }
  EXPECT_EQ(verdict, Verdict::kTooLarge);
  // The status line counts with its 17 bytes. 383 / 21 = 18 fields fit, making 395 bytes, and the
  // 19th brings the head to 416, over 400.
  EXPECT_EQ(lines, (400 - 17) / 21 + 1);

  ExchangeResponse interim;
  ResponseHead interimHead(interim, HeadLimits{100, 400, 2});
  for (int answer = 0; answer < 2; ++answer) {
    EXPECT_EQ(interimHead.OnLine("HTTP/1.1 100 Continue\r\n"), Verdict::kContinue);
    EXPECT_EQ(interimHead.OnLine("\r\n"), Verdict::kContinue);
  }
  // The third interim answer fails at its blank line, not at its status line, because an answer is
  // counted when its head ends. The three heads come to 78 bytes together, so the 400-byte limit
  // plays no part.
  EXPECT_EQ(interimHead.OnLine("HTTP/1.1 103 Early Hints\r\n"), Verdict::kContinue);
  EXPECT_EQ(interimHead.OnLine("\r\n"), Verdict::kTooLarge);
}

TEST_F(Head, WhatTheFieldsSayAboutTheBody) {
  struct Case {
    std::vector<std::string> fields;
    std::optional<uint64_t> contentLength;
    bool chunked;
    bool hasLocation;
  };
  // A length counts only if every Content-Length is a plain number that fits 64 bits and all
  // agree. The folded 4 and 2 must not join into 42. Chunked is found in a list and in any case,
  // and hides the length; gzip alone is not chunked. An empty Location counts as none.
  const Case cases[] = {
      {{"Content-Length: 42"}, 42, false, false},
      {{"Content-Length: 42", "content-length: 42"}, 42, false, false},
      {{"Content-Length: 42", "Content-Length: 43"}, std::nullopt, false, false},
      {{"Content-Length: 4x"}, std::nullopt, false, false},
      {{"Content-Length: -1"}, std::nullopt, false, false},
      {{"Content-Length: 99999999999999999999999"}, std::nullopt, false, false},
      {{"Content-Length: 4", " 2"}, std::nullopt, false, false},
      {{"Content-Length: 42", "Transfer-Encoding: chunked"}, std::nullopt, true, false},
      {{"Transfer-Encoding: gzip, Chunked"}, std::nullopt, true, false},
      {{"Transfer-Encoding: gzip"}, std::nullopt, false, false},
      {{"Location: /next"}, std::nullopt, false, true},
      {{"Location:"}, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    ExchangeResponse fresh;
    ResponseHead reader(fresh, DefaultHeadLimits());
    ASSERT_EQ(reader.OnLine("HTTP/1.1 200 OK\r\n"), Verdict::kContinue);
    for (const std::string& field : c.fields) {
      ASSERT_EQ(reader.OnLine(field + "\r\n"), Verdict::kContinue) << field;
    }
    ASSERT_EQ(reader.OnLine("\r\n"), Verdict::kContinue);
    const std::string shown = ::testing::PrintToString(c.fields);
    EXPECT_EQ(reader.contentLength(), c.contentLength) << shown;
    EXPECT_EQ(reader.chunked(), c.chunked) << shown;
    EXPECT_EQ(reader.hasLocation(), c.hasLocation) << shown;
    // Without a usable Location the answer is an empty string, so callers need hasLocation to
    // decide.
    EXPECT_EQ(reader.location(), c.hasLocation ? "/next" : "") << shown;
  }
}

TEST_F(Head, NulAndBareCrBecomeBlanks) {
  // The explicit length 10 is needed because a string built from the literal alone would end at
  // the NUL. Only the CR LF at the end of a line closes it; a CR inside becomes a blank like the
  // NUL, in the reason as well as in field values.
  ASSERT_EQ(Feed({"HTTP/1.1 200 O\rK", std::string("X-A: a\0b\rc", 10), ""}), Verdict::kContinue);
  EXPECT_EQ(response.reason, "O K");
  ASSERT_EQ(response.fields.size(), 1u);
  EXPECT_EQ(response.fields[0].value, "a b c");
}

TEST(HeadLimitsOfTheComponent, AreThePublishedOnes) {
  const HeadLimits limits = DefaultHeadLimits();
  // Holds the defaults and the constants together, so that changing one without the other fails
  // here.
  EXPECT_EQ(limits.maxLineBytes, kTransportMaxHeaderLineBytes);
  EXPECT_EQ(limits.maxHeadBytes, kTransportMaxResponseHeadBytes);
  EXPECT_EQ(limits.maxInterimAnswers, kTransportMaxInterimAnswers);
  // Below libcurl's own (100 KiB a line, 300 KB a head), so that ours are
  // the ones a peer meets first.
  EXPECT_LT(kTransportMaxHeaderLineBytes, 100u * 1024);
  EXPECT_LT(kTransportMaxResponseHeadBytes, 300u * 1024);
}

}  // namespace
}  // namespace RESTClient::transport
