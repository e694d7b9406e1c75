// The trace file's lines: how a fact is written and read back, what a URL
// shows of its secrets, and a file that is written only when named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TraceCapture.h"
#include "trace/TraceFacts.h"

namespace RESTClient::trace {
namespace {

using test::TraceCapture;

TEST(TraceFacts, ALineHoldsItsWordAndTextWithoutControls) {
  struct Row {
    std::string_view word;
    std::string text;
    std::string line;
  };
  const Row rows[] = {
      {"redirect", "302 http://a/b", "redirect 302 http://a/b\n"},
      {"tls", "", "tls \n"},
      {"certificate-subject", "CN=x\r\nredirect 200 http://evil/",
       "certificate-subject CN=x??redirect 200 http://evil/\n"},
      {"certificate-issuer", std::string("O=a\0b\x7F\x1B[31m", 11),
       "certificate-issuer O=a?b??[31m\n"},
      {"proxy", "http_proxy h\xC3\xBCtte", "proxy http_proxy h\xC3\xBCtte\n"},
  };
  for (const Row& row : rows) {
    const std::string line = FormatFact(row.word, row.text);
    EXPECT_EQ(line, row.line) << row.text;
    const std::vector<Fact> read = ParseFacts(line);
    ASSERT_EQ(read.size(), 1u) << row.line;
    EXPECT_EQ(read[0].word, row.word);
  }
}

TEST(TraceFacts, ALongTextIsCutWithoutSplittingACharacter) {
  // 'a', then two-byte characters: the limit falls inside one of them.
  std::string text = "a";
  while (text.size() < kMaxFactTextBytes + 10) text += "\xC3\xBC";
  const std::string line = FormatFact("tls", text);
  const std::string kept = line.substr(4, line.size() - 5);
  EXPECT_EQ(kept.size(), kMaxFactTextBytes - 1);
  EXPECT_EQ(kept, text.substr(0, kMaxFactTextBytes - 1));
}

TEST(TraceFacts, FactsAreReadInOrder) {
  const std::string bytes =
      "redirect 301 http://a/\n\nproxy http_proxy http://p:1\nbare\ntls TLSv1.3 X";
  const std::vector<Fact> expected{{"redirect", "301 http://a/"},
                                   {"proxy", "http_proxy http://p:1"},
                                   {"bare", ""},
                                   {"tls", "TLSv1.3 X"}};
  EXPECT_EQ(ParseFacts(bytes), expected);
  EXPECT_TRUE(ParseFacts("").empty());
  EXPECT_TRUE(ParseFacts("\n\n").empty());
}

TEST(TraceFacts, MaskedUrlHidesPasswordsAndCredentialValues) {
  struct Row {
    std::string_view url;
    std::string_view shown;
  };
  const Row rows[] = {
      {"http://host/path?a=1", "http://host/path?a=1"},
      {"http://user:pw@host:8080/x", "http://user:\xE2\x80\xA6@host:8080/x"},
      {"http://user@host/", "http://user@host/"},
      {"user:pw@proxy:3128", "user:\xE2\x80\xA6@proxy:3128"},
      {"https://h/p?token=t1&x=2&API_KEY=k#frag",
       "https://h/p?token=\xE2\x80\xA6&x=2&API_KEY=\xE2\x80\xA6#frag"},
      {"https://h?password=", "https://h?password=\xE2\x80\xA6"},
      {"https://h/p#token=x", "https://h/p#token=x"},
  };
  for (const Row& row : rows) EXPECT_EQ(MaskedUrl(row.url), row.shown) << row.url;
}

TEST(TraceFile, WritesNothingWhileUnnamed) {
  std::string path;
  {
    const TraceCapture capture;
    path = capture.path();
  }
  // The variable is unset again: a file made now would tell nothing either.
  const TraceFile file = TraceFile::FromEnvironment();
  EXPECT_FALSE(file.enabled());
  file.Append(kTlsFact, "TLSv1.3 X");
  file.AppendRedirect(302, "http://a/");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TraceFile, AppendsEachFactAsOneLineInOrder) {
  const TraceCapture capture;
  const TraceFile file = TraceFile::FromEnvironment();
  ASSERT_TRUE(file.enabled());
  file.AppendRedirect(302, "http://u:secret@b/next?token=t");
  file.Append(kTokenEndpointFact, "401 invalid_client");
  const TraceFile again = TraceFile::FromEnvironment();
  again.AppendRedirect(307, "http://c/");
  const std::vector<Fact> expected{
      {"redirect", "302 http://u:\xE2\x80\xA6@b/next?token=\xE2\x80\xA6"},
      {"token-endpoint", "401 invalid_client"},
      {"redirect", "307 http://c/"}};
  EXPECT_EQ(capture.facts(), expected);
}

TEST(TraceFile, AFileThatCannotBeWrittenIsLeftAlone) {
  const test::TraceCapture capture;
  // A folder in the file's place: the append fails and nothing else happens.
  std::filesystem::create_directory(capture.path());
  const TraceFile file = TraceFile::FromEnvironment();
  file.Append(kTlsFact, "TLSv1.3 X");
  EXPECT_TRUE(std::filesystem::is_directory(capture.path()));
  std::filesystem::remove(capture.path());
}

}  // namespace
}  // namespace RESTClient::trace
