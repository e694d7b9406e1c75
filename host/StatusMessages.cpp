/*
 * Turns numeric status codes into messages and exit codes. StatusMeaning asks the transport,
 * module and compression tables in turn; DescribeStatus puts the number in front of the meaning,
 * and DescribeFailure adds advice in parentheses where there is some. ExitCodeForStatus uses the
 * same transport range as StatusMeaning, so the message and the exit code agree on what counts as
 * a transport failure. Nothing here keeps state.
 */
#include "StatusMessages.h"

#include "compression/CompressionFailure.h"
#include "httpclient/TransportFailure.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {

namespace {

constexpr int32_t kFirstTransportCode = -100;
constexpr int32_t kLastTransportCode = -199;

// The codes are negative, so the "first" bound is the larger number: -100 and -199 are inside, -99
// and -200 are outside.
bool IsTransportCode(int32_t status) {
  return status <= kFirstTransportCode && status >= kLastTransportCode;
}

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
      return "the server answered 401 while a bearer token is set";
    case kStatusInvalidGrant:
      return "the authorization server answered invalid_grant";
    case kStatusInvalidScope:
      return "the authorization server answered invalid_scope";
    case kStatusConversionFailed:
      return "a body cannot be converted between its charset and UTF-16";
    case kStatusInvalidCharset:
      return "the charset is unknown or the body holds an invalid sequence";
    default:
      // Null is no error here: it lets StatusMeaning go on to the compression texts.
      return nullptr;
  }
}

// What the person can do about a failure; nullptr when there is no advice.
const char* Advice(int32_t status, bool responseArrived) {
  // Two codes can arise on either side of the exchange, so responseArrived picks between advice
  // about the response body and advice about the request, where nothing was sent. The other codes
  // read the same in both cases.
  switch (status) {
    case kStatusDecompressionFailed:
      return "the response says gzip, but its body is no valid gzip data";
    case kStatusConversionFailed:
      return responseArrived ? "the response body cannot be decoded"
                             : "no character of the body exists in the charset that "
                               "Content-Type names; nothing was sent";
    case kStatusInvalidCharset:
      return responseArrived ? "the response's body does not match its charset, or the "
                               "charset is unknown"
                             : "check the charset that Content-Type names; nothing was sent";
    case kTransportDnsFailed:
      return "check the host name in the URL";
    case kTransportConnectFailed:
      return "is the server running, and is the URL's port right?";
    case kTransportTlsFailed:
      return "the server's certificate must be valid for its name, and the server must offer "
             "the --tls-min version or newer";
    case kTransportTimedOut:
      return "the server did not answer in time; allow more with --timeout";
    case kTransportInvalidHeader:
      return "header names are HTTP tokens; values may not hold CR, LF or NUL";
    case kTransportInvalidArgument:
      return "-X takes an HTTP token such as GET or PUT, and HEAD takes no body";
    case kTransportBadUrl:
      return "the URL must start with http:// or https://";
    case kTransportTooManyRedirects:
      return "the server redirects in a loop";
    case kTransportConnectionLost:
      return "the server closed the connection without a complete answer";
    default:
      return nullptr;
  }
}

}  // namespace

const char* StatusMeaning(int32_t status) {
  // The range test comes first, so a code from -100 to -199 gets its text from the transport even
  // if that text is null; the later tables are not tried for it.
  if (IsTransportCode(status)) return TransportFailureText(status);
  if (const char* meaning = ModuleMeaning(status)) return meaning;
  return CompressionFailureText(status);
}

std::string DescribeStatus(int32_t status) {
  const char* meaning = StatusMeaning(status);
  // A null meaning must be replaced before it is appended, since a std::string cannot be built
  // from a null pointer.
  return std::to_string(status) + ": " + (meaning != nullptr ? meaning : "unknown status");
}

std::string DescribeFailure(int32_t status, bool responseArrived) {
  std::string text = DescribeStatus(status);
  // Without advice the text stays exactly what DescribeStatus gives, with no empty parentheses.
  if (const char* advice = Advice(status, responseArrived)) {
    text += " (" + std::string(advice) + ")";
  }
  return text;
}

ExitCode ExitCodeForStatus(int32_t status) {
  // A compression code such as -200 lies just past the transport range and so ends with
  // kExitModule, like the module's own codes.
  return IsTransportCode(status) ? kExitTransport : kExitModule;
}

}  // namespace RESTClient::host
