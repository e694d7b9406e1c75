/*
 * Chooses a hint for a failed operation from its status code and from what was being done.
 * StatusAdvice picks the table by context: SendAdvice for the exchange with the URL's server,
 * TokenAdvice for the token endpoint, ImportAdvice for turning the body into a table. A retrieval
 * can fail in several of these steps, so it tries more than one table. The result is a string
 * literal, which needs no freeing, or null when there is no hint, so callers must test it before
 * printing.
 */
#include "StatusAdvice.h"

#include "restclient/GridletStatus.h"
#include "restclient/OAuthFailure.h"
#include "restclient/StatusCodes.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::host {

namespace {

// For runs that fetch a token on the way: the hint points to a separate --token run, whose
// failures TokenAdvice explains in detail.
constexpr const char* kShowsWhy = "restclient --token with the same token options shows why";

// A failed request to the server of the URL, or its response.
const char* SendAdvice(int32_t status, bool responseArrived) {
  // `responseArrived` changes only the two charset cases below, where the same status can concern
  // either the request's body or the response's; the other hints read the same before and after an
  // answer.
  switch (status) {
    case kStatusDecompressionFailed:
      return "the response says gzip, but its body is no valid gzip data";
    case kStatusGzipOutputTooLarge:
      return "the limit is 256 MiB unless RESTCLIENT_GZIP_OUTPUT_LIMIT (bytes) sets another";
    case kStatusGzipExpansionTooLarge:
      return "a decompression bomb; no output limit lets it through";
    case kStatusUnauthorized:
      return "it may have expired; check the token of --bearer-file, --bearer or "
             "RESTCLIENT_BEARER_TOKEN";
    case kStatusConversionFailed:
      // Without a response the failure came while the request body was being encoded, so the hint
      // turns to the request's Content-Type and can say that nothing was sent.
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
      return "the server's certificate must be valid for its name and signed by a trusted CA "
             "(--cacert FILE for a private one; on Windows the system's store), and the server "
             "must offer the --tls-min version or newer; -v shows the certificate";
    case kTransportTimedOut:
      return "the server did not answer in time; allow more with --timeout, or for "
             "connecting with --connect-timeout";
    case kTransportTooLarge:
      return "the response body is over the response limit of 1 GiB";
    case kTransportInvalidHeader:
      return "header names are HTTP tokens; values may not hold control characters other than "
             "tab";
    case kTransportInvalidArgument:
      return "-X takes an HTTP token such as GET or PUT, and HEAD takes no body";
    case kTransportBadUrl:
      return "the URL must start with http:// or https://";
    case kTransportTooManyRedirects:
      // The hint spells the limit out as text, so changing the constant stops the build here until
      // the wording is changed with it.
      static_assert(kTransportMaxRedirects == 10, "the advice names the limit");
      return "the server redirected more than 10 times, the limit for one request; -v shows "
             "each redirect";
    case kTransportConnectionLost:
      return "the server closed the connection without a complete answer";
    case kTransportMalformedResponse:
      return "the server's answer is no valid HTTP: a bad status line, none at all, or a bad "
             "chunk";
    case kTransportRedirectRefused:
      return "the server redirected to a scheme other than http or https, which is not followed";
    case kTransportResponseHeadTooLarge:
      return "the limits are 64 KiB for one header line, 256 KiB for the whole head and 100 "
             "interim (1xx) answers";
    case kTransportStalled:
      return "the server sent less than 1 byte a second for 60 s, the low-speed limit, unless "
             "RESTCLIENT_LOW_SPEED_TIME (seconds) sets another time";
    // Null rather than a general phrase: StatusAdvice passes it on as the sign that there is no
    // hint.
    default:
      return nullptr;
  }
}

// The token request (--token).
const char* TokenAdvice(int32_t status) {
  // These cases are kept apart from SendAdvice because the remedies are other options: a failed
  // name lookup points to --token-url here, but to the request's URL there.
  switch (status) {
    case kStatusFailed:
      return "the token endpoint's answer holds no access token, or the OAuth component "
             "cannot be used";
    // In a --token run this status gets the concrete causes; the authorized and retrieval contexts
    // answer it with kShowsWhy instead.
    case kStatusNoAccessToken:
      return "the token endpoint refused the request, for example as invalid_client: check "
             "--client-id, the client secret and --client-auth";
    case kStatusInvalidGrant:
      return "the credentials of the grant are wrong or no longer valid: check --user and "
             "the password";
    case kStatusInvalidScope:
      return "the scope of --scope is unknown to the token endpoint, or not for this client";
    case kOAuthMissingTokenLocation:
    case kOAuthBadTokenLocation:
      return "--token-url must be an http or https URL without user:password@ or a #fragment";
    case kOAuthInsecureTokenLocation:
      return "--token-url must be https://, or http:// to 127.0.0.1, [::1] or localhost";
    case kOAuthMissingValue:
      return "the password grant needs --user and the password, a client secret needs "
             "--client-id";
    case kOAuthInvalidText:
      return "an argument or secret holds a character that is no text";
    case kOAuthInvalidOption:
      return "check --client-auth, --tls-min and --timeout";
    case kOAuthDnsFailed:
      return "check the host name in --token-url";
    case kOAuthConnectFailed:
      return "is the token endpoint running, and is the port of --token-url right?";
    case kOAuthTlsFailed:
      return "the token endpoint's certificate must be valid for its name and signed by a "
             "trusted CA (--cacert FILE for a private one; on Windows the system's store), and "
             "it must offer the --tls-min version or newer; -v shows the certificate";
    case kOAuthTimedOut:
      return "the token endpoint did not answer in time; allow more with --timeout, or for "
             "connecting with --connect-timeout";
    case kOAuthConnectionLost:
      return "the token endpoint closed the connection without a complete answer";
    // Five different failures share one likely cause: something other than the token endpoint
    // answered, for example with a page that is not JSON.
    case kOAuthRedirected:
    case kOAuthHttpError:
    case kOAuthNotJson:
    case kOAuthNotJsonObject:
    case kOAuthMalformedErrorAnswer:
      return "check that --token-url names the token endpoint itself";
    default:
      return nullptr;
  }
}

// --table and --json: the import of the response body.
const char* ImportAdvice(int32_t status) {
  // Null is also a signal here: it lets a retrieval go on to SendAdvice.
  switch (status) {
    case kGridletInvalidJson:
      return "the response body must be JSON";
    case kGridletTooDeep:
    case kGridletTooLarge:
    case kGridletBeyondCaps:
      return "the response is too big for a table";
    default:
      return nullptr;
  }
}

}  // namespace

const char* StatusAdvice(int32_t status, FailureContext context) {
  switch (context) {
    case FailureContext::kRequest:
      return SendAdvice(status, false);
    case FailureContext::kResponse:
      return SendAdvice(status, true);
    case FailureContext::kTokenRequest:
      return TokenAdvice(status);
    case FailureContext::kAuthorizedRequest:
      // The missing token is tested first, since SendAdvice has no case for it and would give
      // null.
      return status == kStatusNoAccessToken ? kShowsWhy : SendAdvice(status, true);
    case FailureContext::kRetrieval:
      if (status == kStatusNoAccessToken) return kShowsWhy;
      // Import statuses are tried before those of the exchange: kGridletInvalidJson is answered
      // here, while kTransportDnsFailed gets null from ImportAdvice and ends with SendAdvice's
      // hint about the host name.
      if (const char* advice = ImportAdvice(status)) return advice;
      return SendAdvice(status, true);
  }
  // The switch has no default, so a compiler can warn when a new context lacks a case; this return
  // serves a value outside the enumerators.
  return nullptr;
}

}  // namespace RESTClient::host
