/*
 * Turns a status code into a message and into the program's exit code. StatusMeaning sorts the
 * code by numeric range: the transport, the data-bound object component and the OAuth component
 * each supply the text of their own codes, and whatever is left goes to the switch in
 * ModuleMeaning. DescribeStatus puts the number before that text, and DescribeFailure adds the
 * advice for the context. ExitCodeForStatus uses the same range constants, so moving a range
 * changes both the message and the exit code.
 */
#include "StatusMessages.h"

#include "StatusAdvice.h"
#include "restclient/GridletStatus.h"
#include "restclient/OAuthFailure.h"
#include "restclient/StatusCodes.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::host {

namespace {

// Status codes count downward, so `first` is the larger number. In {-100, -199}, -150 is contained
// because -150 <= -100 and -150 >= -199; with the bounds swapped nothing would match.
struct CodeRange {
  int32_t first;  // the code nearest to 0
  int32_t last;
  bool contains(int32_t status) const { return status <= first && status >= last; }
};

constexpr CodeRange kTransportCodes{-100, -199};
// -200 ... are the compression component's, which never reach a host: the
// module reports a failed decompression as -7, -16 or -17.
constexpr CodeRange kGridletCodes{-300, -399};
constexpr CodeRange kOAuthCodes{-400, -499};
// The OAuth component's failures of the connection to the token endpoint.
constexpr CodeRange kOAuthExchangeCodes{kOAuthTransportFailed, kOAuthAnswerTooLarge};

const char* ModuleMeaning(int32_t status) {
  switch (status) {
    case kStatusFailed:
      return "the module could not carry out the request";
    case kStatusNoAccessToken:
      return "no access token could be obtained";
    case kStatusNoExportText:
      return "a submission got no text to send";
    case kStatusDecompressionFailed:
      return "the gzip-coded response cannot be decompressed";
    case kStatusUnauthorized:
      return "the server refused the bearer token (401)";
    case kStatusInvalidGrant:
      return "the authorization server answered invalid_grant";
    case kStatusInvalidScope:
      return "the authorization server answered invalid_scope";
    case kStatusConversionFailed:
      return "a body cannot be converted between its charset and UTF-16";
    case kStatusInvalidCharset:
      return "the charset is unknown or the body holds an invalid sequence";
    case kStatusGzipOutputTooLarge:
      return "the gzip-coded response decodes to more than the gzip output limit";
    case kStatusGzipExpansionTooLarge:
      return "the gzip-coded response decodes to over 64 MiB and over 100 times its size";
    default:
      return nullptr;
  }
}

}  // namespace

// The ranges do not overlap, so the order of the tests is free. A code inside a component's range
// never falls through to ModuleMeaning.
const char* StatusMeaning(int32_t status) {
  if (kTransportCodes.contains(status)) return TransportFailureText(status);
  if (kGridletCodes.contains(status)) return GridletStatusText(status);
  if (kOAuthCodes.contains(status)) return OAuthFailureText(status);
  return ModuleMeaning(status);
}

std::string DescribeStatus(int32_t status) {
  const char* meaning = StatusMeaning(status);
  // The null check has to stay, since appending a null pointer to a std::string is undefined. A
  // code such as -250 gives "-250: unknown status".
  return std::to_string(status) + ": " + (meaning != nullptr ? meaning : "unknown status");
}

std::string DescribeFailure(int32_t status, FailureContext context) {
  std::string text = DescribeStatus(status);
  if (const char* advice = StatusAdvice(status, context)) text += " (" + std::string(advice) + ")";
  return text;
}

// Of the OAuth codes only the exchange range counts as a transport failure; the others end as
// kExitModule, as does any status outside the tested ranges.
ExitCode ExitCodeForStatus(int32_t status) {
  // The server's 401 to a bearer token is an HTTP error status.
  if (status == kStatusUnauthorized) return kExitHttpError;
  return kTransportCodes.contains(status) || kOAuthExchangeCodes.contains(status) ? kExitTransport
                                                                                  : kExitModule;
}

}  // namespace RESTClient::host
