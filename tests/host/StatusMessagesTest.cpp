// The meaning and exit code of every status a send can answer.
#include <gtest/gtest.h>

#include <string>

#include "StatusMessages.h"
#include "compression/CompressionFailure.h"
#include "httpclient/TransportFailure.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {
namespace {

// These tests check the tables that turn a status code into its meaning, an exit code and, for
// some failures, a piece of advice. Transport and compression codes must give the same text as the
// functions of their own components, so the wording cannot drift apart. Codes outside the known
// sets must have no meaning but still a printable description.
TEST(StatusMessages, TransportCodesAreTransportFailures) {
  // The codes are negative and counted upwards, so the range starts at its lowest value; each
  // number in between must have a meaning.
  for (int32_t code = kTransportHeaderNotFound; code <= kTransportFailed; ++code) {
    // Has to come first: EXPECT_STREQ takes two null pointers as equal, so a code unknown to both
    // functions would pass.
    ASSERT_NE(StatusMeaning(code), nullptr) << code;
    EXPECT_STREQ(StatusMeaning(code), TransportFailureText(code)) << code;
    EXPECT_EQ(ExitCodeForStatus(code), kExitTransport) << code;
  }
  EXPECT_EQ(DescribeStatus(kTransportDnsFailed), "-101: host name could not be resolved");
}

TEST(StatusMessages, ModuleAndCompressionCodesAreModuleFailures) {
  const int32_t moduleCodes[] = {
      kStatusFailed,        kStatusNoAccessToken, kStatusNoExportText, kStatusDecompressionFailed,
      kStatusUnauthorized,  kStatusInvalidGrant,  kStatusInvalidScope, kStatusConversionFailed,
      kStatusInvalidCharset};
  for (int32_t code : moduleCodes) {
    EXPECT_NE(StatusMeaning(code), nullptr) << code;
    EXPECT_EQ(ExitCodeForStatus(code), kExitModule) << code;
  }
  for (int32_t code = kCompressionOutOfMemory; code <= kCompressionFailed; ++code) {
    EXPECT_STREQ(StatusMeaning(code), CompressionFailureText(code)) << code;
    EXPECT_EQ(ExitCodeForStatus(code), kExitModule) << code;
  }
  EXPECT_EQ(DescribeStatus(kStatusInvalidCharset),
            "-15: the charset is unknown or the body holds an invalid sequence");
}

TEST(StatusMessages, UnknownCodesAreNamedAsSuch) {
  for (int32_t code : {-2, -99, -150, -300, 7}) {
    EXPECT_EQ(StatusMeaning(code), nullptr) << code;
    EXPECT_EQ(DescribeStatus(code), std::to_string(code) + ": unknown status");
  }
}

// The flag tells whether a response had arrived: the same code advises on the request when it is
// false and on the response body when it is true.
TEST(StatusMessages, AdviceForCharsetFailuresTellsRequestFromResponse) {
  const std::string request = DescribeFailure(kStatusConversionFailed, false);
  const std::string response = DescribeFailure(kStatusConversionFailed, true);
  EXPECT_NE(request.find("nothing was sent"), std::string::npos) << request;
  EXPECT_NE(response.find("response body"), std::string::npos) << response;
  EXPECT_EQ(DescribeFailure(kTransportConnectFailed, false),
            "-102: could not connect to the server (is the server running, and is the URL's "
            "port right?)");
  // Without advice the description stays bare.
  EXPECT_EQ(DescribeFailure(kTransportOutOfMemory, false), "-109: out of memory");
}

}  // namespace
}  // namespace RESTClient::host
