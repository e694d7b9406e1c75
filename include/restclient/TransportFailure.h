// Results of the HTTP transport component (tqhttpclient190) other than 1,
// and the fixed limits behind them (the options and the time limits are in
// TransportOptions.h). They are negative and lie apart from the module's
// own codes (-1 to -17), so a host can tell a transport failure from the
// module's when the module hands one on unchanged. Never renumber a value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient {

// Any failure not listed below (libcurl reported an error of another kind,
// or a text could not be converted for the wire).
inline constexpr int32_t kTransportFailed = -100;
// The host name could not be resolved (also a proxy's).
inline constexpr int32_t kTransportDnsFailed = -101;
// No connection could be made to the server or proxy.
inline constexpr int32_t kTransportConnectFailed = -102;
// The TLS handshake failed or the server's certificate was not accepted.
inline constexpr int32_t kTransportTlsFailed = -103;
// The exchange did not finish within the time-out (SetOptionB), or no
// connection was made within the connect time-out
// (kTransportConnectTimeoutSeconds unless kTransportConnectTimeoutVariable
// says otherwise; TransportOptions.h).
inline constexpr int32_t kTransportTimedOut = -104;
// The response body is larger than the response limit (SetResponseLimit),
// or its Content-Length announces so.
inline constexpr int32_t kTransportTooLarge = -105;
// A header value holds a control character other than HTAB (CR, LF and NUL
// among them), a name is no HTTP token, or a line of a header block has no
// colon; nothing was changed.
inline constexpr int32_t kTransportInvalidHeader = -106;
// An argument is null or out of range (method, URL, encoding, option,
// out-pointer, a body for HEAD).
inline constexpr int32_t kTransportInvalidArgument = -107;
// The URL is malformed or names a scheme other than http and https, or a
// redirect's Location names no URL (another scheme there:
// kTransportRedirectRefused).
inline constexpr int32_t kTransportBadUrl = -108;
// The component ran out of memory.
inline constexpr int32_t kTransportOutOfMemory = -109;
// More redirects than allowed (kTransportMaxRedirects).
inline constexpr int32_t kTransportTooManyRedirects = -110;
// The connection broke while sending or receiving, or the server closed it
// without an answer.
inline constexpr int32_t kTransportConnectionLost = -111;
// FindResponseHeader: the last response carries no header of that name (the
// out text is then null). Not a failure of the exchange itself.
inline constexpr int32_t kTransportHeaderNotFound = -112;
// The server broke the protocol: a status line that is not HTTP/x[.y] with
// a status of 100 to 999, an HTTP/0.9 answer (no status line), a bad chunk
// size, or a similar violation.
inline constexpr int32_t kTransportMalformedResponse = -113;
// A redirect named a scheme other than http and https; it was not followed.
inline constexpr int32_t kTransportRedirectRefused = -114;
// The response head is over its limits: one header line or all header lines
// together too long, or too many interim (1xx) answers.
inline constexpr int32_t kTransportResponseHeadTooLarge = -115;
// The transfer stalled: less than kTransportLowSpeedBytesPerSecond arrived
// or left for the low-speed time (kTransportDefaultLowSpeedSeconds unless
// kTransportLowSpeedTimeVariable says otherwise; TransportOptions.h).
inline constexpr int32_t kTransportStalled = -116;

// Limits of a response head (kTransportResponseHeadTooLarge): one header
// line, all lines of an exchange (interim answers and trailers included),
// and the number of interim (1xx) answers before the final one.
inline constexpr size_t kTransportMaxHeaderLineBytes = size_t{64} * 1024;
inline constexpr size_t kTransportMaxResponseHeadBytes = size_t{256} * 1024;
inline constexpr uint32_t kTransportMaxInterimAnswers = 100;

// Redirects are followed for http and https only, at most this many.
inline constexpr int32_t kTransportMaxRedirects = 10;

// Default largest response body, in bytes (the transport's SetResponseLimit
// changes it; the module never does).
inline constexpr uint32_t kTransportDefaultResponseLimit = 1u << 30;  // 1 GiB

// A short English text for a result of this component (for messages).
inline const char* TransportFailureText(int32_t result) {
  switch (result) {
    case 1:
      return "success";
    case kTransportFailed:
      return "transport failure";
    case kTransportDnsFailed:
      return "host name could not be resolved";
    case kTransportConnectFailed:
      return "could not connect to the server";
    case kTransportTlsFailed:
      return "TLS handshake or certificate verification failed";
    case kTransportTimedOut:
      return "the exchange timed out";
    case kTransportTooLarge:
      return "the response is larger than the response limit";
    case kTransportInvalidHeader:
      return "invalid header name or value";
    case kTransportInvalidArgument:
      return "invalid argument";
    case kTransportBadUrl:
      return "malformed URL or unsupported scheme";
    case kTransportOutOfMemory:
      return "out of memory";
    case kTransportTooManyRedirects:
      return "too many redirects";
    case kTransportConnectionLost:
      return "connection lost while sending or receiving";
    case kTransportHeaderNotFound:
      return "no response header of that name";
    case kTransportMalformedResponse:
      return "malformed response from the server";
    case kTransportRedirectRefused:
      return "redirect to a scheme other than http or https refused";
    case kTransportResponseHeadTooLarge:
      return "the response head is larger than the header limit";
    case kTransportStalled:
      return "the transfer stalled below the low-speed limit";
    default:
      return nullptr;
  }
}

}  // namespace RESTClient
