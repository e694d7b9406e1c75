// The meaning, advice and exit code of every status that an operation of
// the run can answer: the module's, the transport's, the data-bound object
// and OAuth components'.
#include <gtest/gtest.h>

#include <string>

#include "StatusMessages.h"
#include "restclient/GridletStatus.h"
#include "restclient/OAuthFailure.h"
#include "restclient/StatusCodes.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::host {
namespace {

// These tests pin the text and the exit code that the host derives from a status number. Whole
// ranges of codes are walked, so a code added inside a range without a meaning fails, and the
// texts must equal those of the component that owns the code. StatusMeaning gives the bare text or
// null, DescribeStatus puts the number in front, and DescribeFailure adds advice that depends on
// what the run was doing. Exit codes come from ExitCodeForStatus, which also answers for codes
// without a meaning.
TEST(StatusMessages, TransportCodesAreTransportFailures) {
  // The codes are negative and the loop counts up, so it must start at the lowest,
  // kTransportStalled (-116). With the ends swapped it would run no check at all and still pass.
  for (int32_t code = kTransportStalled; code <= kTransportFailed; ++code) {
    // This has to stop the test: EXPECT_STREQ takes two null pointers as equal, so a code unknown
    // to both functions would otherwise pass the next check.
    ASSERT_NE(StatusMeaning(code), nullptr) << code;
    EXPECT_STREQ(StatusMeaning(code), TransportFailureText(code)) << code;
    EXPECT_EQ(ExitCodeForStatus(code), kExitTransport) << code;
  }
  EXPECT_EQ(DescribeStatus(kTransportDnsFailed), "-101: host name could not be resolved");
}

TEST(StatusMessages, ModuleAndComponentCodesAreModuleFailures) {
  // Listed by name because the numbers are not contiguous: -2, for one, has no meaning.
  // kStatusUnauthorized is left out, as its exit code differs.
  const int32_t moduleCodes[] = {kStatusFailed,
                                 kStatusNoAccessToken,
                                 kStatusNoExportText,
                                 kStatusDecompressionFailed,
                                 kStatusInvalidGrant,
                                 kStatusInvalidScope,
                                 kStatusConversionFailed,
                                 kStatusInvalidCharset,
                                 kStatusGzipOutputTooLarge,
                                 kStatusGzipExpansionTooLarge};
  for (int32_t code : moduleCodes) {
    EXPECT_NE(StatusMeaning(code), nullptr) << code;
    EXPECT_EQ(ExitCodeForStatus(code), kExitModule) << code;
  }
  // The module's code for a 401 to the bearer token is an HTTP error status.
  EXPECT_NE(StatusMeaning(kStatusUnauthorized), nullptr);
  // The code is the module's own, but it stands for an answer of the server, so it must not fall
  // in with kExitModule.
  EXPECT_EQ(ExitCodeForStatus(kStatusUnauthorized), kExitHttpError);
  // The compression component's values (-200 ...) never reach a host: the
  // module reports them as -7, -16 and -17.
  for (int32_t code = -211; code <= -200; ++code) {
    EXPECT_EQ(StatusMeaning(code), nullptr) << code;
    // A code without a meaning still needs an exit code, and here that is the module's.
    EXPECT_EQ(ExitCodeForStatus(code), kExitModule) << code;
  }
  // Counts up like the transport loop, so kGridletBeyondCaps has to be the lowest code of the
  // component.
  for (int32_t code = kGridletBeyondCaps; code <= kGridletFailed; ++code) {
    ASSERT_NE(StatusMeaning(code), nullptr) << code;
    EXPECT_STREQ(StatusMeaning(code), GridletStatusText(code)) << code;
    EXPECT_EQ(ExitCodeForStatus(code), kExitModule) << code;
  }
  EXPECT_EQ(DescribeStatus(kStatusInvalidCharset),
            "-15: the charset is unknown or the body holds an invalid sequence");
  EXPECT_EQ(DescribeStatus(kStatusUnauthorized), "-10: the server refused the bearer token (401)");
  // Each gzip limit says which it is.
  EXPECT_EQ(DescribeStatus(kStatusGzipOutputTooLarge),
            "-16: the gzip-coded response decodes to more than the gzip output limit");
  EXPECT_EQ(DescribeStatus(kStatusGzipExpansionTooLarge),
            "-17: the gzip-coded response decodes to over 64 MiB and over 100 times its size");
}

TEST(StatusMessages, OAuthCodesOfTheExchangeAreTransportFailures) {
  struct Range {
    int32_t first;
    int32_t last;
    ExitCode exitCode;
  };
  // The numbering has gaps between the groups: kOAuthInsecureTokenLocation is -411, and -412
  // already means nothing. Only the middle group, where the exchange itself failed, such as -422
  // for a refused connection, counts as a transport failure.
  const Range ranges[] = {
      {kOAuthFailed, kOAuthInsecureTokenLocation, kExitModule},
      {kOAuthTransportFailed, kOAuthAnswerTooLarge, kExitTransport},
      {kOAuthRedirected, kOAuthInvalidAccessToken, kExitModule},
  };
  for (const Range& range : ranges) {
    // Counts down, unlike the loops above, so first must be the higher number; a range entered the
    // other way round would be skipped without a failure.
    for (int32_t code = range.first; code >= range.last; --code) {
      ASSERT_NE(StatusMeaning(code), nullptr) << code;
      EXPECT_STREQ(StatusMeaning(code), OAuthFailureText(code)) << code;
      EXPECT_EQ(ExitCodeForStatus(code), range.exitCode) << code;
    }
  }
}

TEST(StatusMessages, UnknownCodesAreNamedAsSuch) {
  // The values lie between and outside the known groups, and 7 stands for positive ones: it is
  // described as "7: unknown status". A value given a meaning later has to leave this list.
  for (int32_t code : {-2, -99, -150, -299, -310, -412, -440, -500, 7}) {
    EXPECT_EQ(StatusMeaning(code), nullptr) << code;
    EXPECT_EQ(DescribeStatus(code), std::to_string(code) + ": unknown status");
  }
}

TEST(StatusMessages, AdviceFollowsWhatTheRunWasDoing) {
  struct Case {
    int32_t status;
    FailureContext context;
    std::string described;
  };
  // The text before the advice depends on the status alone, the advice in the last parentheses on
  // the context too. So -14 speaks of the charset that Content-Type names for a request, and of a
  // body that cannot be decoded for a response. For -5 a token request gets the options to check,
  // while the other contexts are sent to --token, which shows the cause. Limits such as 64 KiB are
  // literals here, so a message that states another number fails.
  const Case cases[] = {
      {kStatusConversionFailed, FailureContext::kRequest,
       "-14: a body cannot be converted between its charset and UTF-16 (no character of the "
       "body exists in the charset that Content-Type names; nothing was sent)"},
      {kStatusConversionFailed, FailureContext::kResponse,
       "-14: a body cannot be converted between its charset and UTF-16 (the response body "
       "cannot be decoded)"},
      {kTransportConnectFailed, FailureContext::kRequest,
       "-102: could not connect to the server (is the server running, and is the URL's port "
       "right?)"},
      {kStatusNoAccessToken, FailureContext::kTokenRequest,
       "-5: no access token could be obtained (the token endpoint refused the request, for "
       "example as invalid_client: check --client-id, the client secret and --client-auth)"},
      {kStatusNoAccessToken, FailureContext::kAuthorizedRequest,
       "-5: no access token could be obtained (restclient --token with the same token options "
       "shows why)"},
      {kStatusNoAccessToken, FailureContext::kRetrieval,
       "-5: no access token could be obtained (restclient --token with the same token options "
       "shows why)"},
      {kOAuthConnectFailed, FailureContext::kTokenRequest,
       "-422: could not connect to the token endpoint (is the token endpoint running, and is "
       "the port of --token-url right?)"},
      {kOAuthInsecureTokenLocation, FailureContext::kTokenRequest,
       "-411: the token location is plain http to a host that is not loopback: the credentials "
       "would cross the network unencrypted (https is required) (--token-url must be https://, "
       "or http:// to 127.0.0.1, [::1] or localhost)"},
      {kGridletInvalidJson, FailureContext::kRetrieval,
       "-303: the body is not valid JSON (the response body must be JSON)"},
      // Which limit a response passed.
      {kTransportTooLarge, FailureContext::kResponse,
       "-105: the response is larger than the response limit (the response body is over the "
       "response limit of 1 GiB)"},
      {kTransportResponseHeadTooLarge, FailureContext::kResponse,
       "-115: the response head is larger than the header limit (the limits are 64 KiB for one "
       "header line, 256 KiB for the whole head and 100 interim (1xx) answers)"},
      {kTransportStalled, FailureContext::kRetrieval,
       "-116: the transfer stalled below the low-speed limit (the server sent less than 1 byte "
       "a second for 60 s, the low-speed limit, unless RESTCLIENT_LOW_SPEED_TIME (seconds) "
       "sets another time)"},
      {kTransportMalformedResponse, FailureContext::kAuthorizedRequest,
       "-113: malformed response from the server (the server's answer is no valid HTTP: a bad "
       "status line, none at all, or a bad chunk)"},
      {kTransportRedirectRefused, FailureContext::kRequest,
       "-114: redirect to a scheme other than http or https refused (the server redirected to a "
       "scheme other than http or https, which is not followed)"},
      // Without advice the description stays bare.
      {kTransportOutOfMemory, FailureContext::kRequest, "-109: out of memory"},
      {kGridletNotATable, FailureContext::kRetrieval,
       "-304: the JSON body is not a table (an array of objects, or an object)"},
  };
  for (const Case& c : cases) {
    // The whole text is compared, so advice added to a status that has none, such as -109, fails
    // as well.
    EXPECT_EQ(DescribeFailure(c.status, c.context), c.described);
  }
}

}  // namespace
}  // namespace RESTClient::host
