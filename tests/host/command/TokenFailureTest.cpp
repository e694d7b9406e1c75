// The advice of a failed token request, chosen by what the token endpoint
// answered (the OAuth component's trace facts), and the "* " lines of -v
// for the facts the components tell.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ComponentTrace.h"
#include "TokenFailure.h"
#include "restclient/OAuthFailure.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {
namespace {

// Checks how trace facts become text, with facts written by hand and neither program nor server
// running. DescribeTokenFailure joins the message of a status with advice chosen from the facts,
// and DescribeFact turns a single fact into its line for -v. A fact pairs a word, which names its
// kind, with a detail, which both functions take apart to build their text.
TEST(TokenFailure, TheAnswerChoosesTheAdvice) {
  // Expected for both statuses below: a 404 points at the URL whether the status is -5 or -431.
  const std::string wrongUrl =
      " (the token endpoint answered 404 Not Found: check that --token-url names the token "
      "endpoint itself)";
  // Starts after the answer and closes the parenthesis that the row's own text opens, so that each
  // row can put its answer in between.
  const std::string refusedClient = ": check --client-id, the client secret and --client-auth)";
  struct Row {
    int32_t status;
    // In the order in which they were told, which matters because a later token-endpoint fact
    // replaces an earlier one.
    std::vector<trace::Fact> facts;
    std::string message;
  };
  // A 401 counts as a refused client even with no error name after it, while the row with 400
  // names invalid_client. A detail that does not start with a number, such as "4x4", is treated
  // like no answer at all and leads to the general advice of the status.
  const Row rows[] = {
      {kStatusNoAccessToken,
       {{"token-endpoint", "404"}},
       "-5: no access token could be obtained" + wrongUrl},
      {kOAuthHttpError,
       {{"token-endpoint", "404"}},
       "-431: the token endpoint answered with an HTTP error" + wrongUrl},
      {kStatusNoAccessToken,
       {{"token-endpoint", "401 invalid_client"}},
       "-5: no access token could be obtained (the token endpoint refused the client with 401 "
       "invalid_client" +
           refusedClient},
      {kStatusNoAccessToken,
       {{"token-endpoint", "400 invalid_client"}},
       "-5: no access token could be obtained (the token endpoint refused the client with 400 "
       "invalid_client" +
           refusedClient},
      {kOAuthHttpError,
       {{"token-endpoint", "401"}},
       "-431: the token endpoint answered with an HTTP error (the token endpoint refused the "
       "client with 401" +
           refusedClient},
      // The last answer counts; other facts are passed over.
      {kStatusNoAccessToken,
       {{"token-endpoint", "404"}, {"redirect", "302 http://a/"}, {"token-endpoint", "401"}},
       "-5: no access token could be obtained (the token endpoint refused the client with 401" +
           refusedClient},
      // A refused grant keeps its own advice, whatever the status.
      {kStatusInvalidGrant,
       {{"token-endpoint", "401 invalid_grant"}},
       "-12: the authorization server answered invalid_grant (the credentials of the grant are "
       "wrong or no longer valid: check --user and the password)"},
      // Without an answer told, the advice of the status.
      {kStatusNoAccessToken,
       {},
       "-5: no access token could be obtained (the token endpoint refused the request, for "
       "example as invalid_client: check --client-id, the client secret and --client-auth)"},
      {kStatusNoAccessToken,
       {{"token-endpoint", "4x4"}},
       "-5: no access token could be obtained (the token endpoint refused the request, for "
       "example as invalid_client: check --client-id, the client secret and --client-auth)"},
  };
  for (const Row& row : rows) {
    // The message comes without a line end.
    EXPECT_EQ(DescribeTokenFailure(row.status, FailureContext::kTokenRequest, row.facts),
              row.message);
  }
}

TEST(ComponentFacts, EachFactHasItsLine) {
  // Where a detail has two parts, it is split at the first space only: "NO_PROXY a, b" gives the
  // name NO_PROXY and the hosts "a, b". The second part may be absent, so "TLSv1.2" gives a line
  // without a cipher. The tls-failed and certificate details are kept whole, spaces included. A
  // word that is not known gives nullopt, so that a new kind of fact adds no line instead of a
  // wrong one.
  const std::pair<trace::Fact, std::optional<std::string>> rows[] = {
      {{"redirect", "302 http://a/b"}, "redirected to http://a/b (302)"},
      {{"proxy", "https_proxy http://p:3128"}, "proxy http://p:3128 (from https_proxy)"},
      {{"no-proxy", "NO_PROXY a, b"}, "NO_PROXY: a, b (hosts reached without a proxy)"},
      {{"tls", "TLSv1.3 TLS_AES_128_GCM_SHA256"}, "TLS: TLSv1.3, cipher TLS_AES_128_GCM_SHA256"},
      {{"tls", "TLSv1.2"}, "TLS: TLSv1.2"},
      {{"tls-failed", "SSL: no alternative"}, "TLS failed: SSL: no alternative"},
      {{"certificate-refused", "certificate has expired"},
       "certificate refused: certificate has expired"},
      {{"certificate-subject", "CN=a,O=b"}, "certificate subject: CN=a,O=b"},
      {{"certificate-issuer", "CN=ca"}, "certificate issuer: CN=ca"},
      {{"token-endpoint", "401 invalid_client"}, "the token endpoint answered 401 invalid_client"},
      {{"token-endpoint", "404"}, "the token endpoint answered 404"},
      {{"something-new", "x"}, std::nullopt},
  };
  // nullopt and an empty line compare as different, so an unknown word must give no line at all.
  // The word is printed on failure to tell which row it was.
  for (const auto& [fact, line] : rows) EXPECT_EQ(DescribeFact(fact), line) << fact.word;
}

}  // namespace
}  // namespace RESTClient::host
