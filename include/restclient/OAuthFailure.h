// Results of the OAuth component (tqoauth190) other than 1, and its limits.
// SendTokenRequest answers one of these and writes no response. They are
// negative and lie apart from the module's own codes (-1 to -17), the
// transport's (-100 ...), the compression component's (-200 ...) and the
// data-bound object component's (-300 ...), so a host can tell where a
// failure that the module hands on came from. Never renumber a value.
#pragma once

#include <cstdint>

namespace RESTClient {

// Any failure not listed below (e.g. the HTTP library could not be set up).
inline constexpr int32_t kOAuthFailed = -400;
// The token request or the out-pointer for the response is null.
inline constexpr int32_t kOAuthInvalidArgument = -401;
// The component ran out of memory.
inline constexpr int32_t kOAuthOutOfMemory = -402;

// The request itself is refused; nothing was sent.
// No token location (URL of the token endpoint), or an empty one.
inline constexpr int32_t kOAuthMissingTokenLocation = -403;
// The token location is no http or https URL, holds user information
// ("user:password@"), a fragment, a blank, a control or a non-ASCII character.
inline constexpr int32_t kOAuthBadTokenLocation = -404;
// No grant type, or an empty one.
inline constexpr int32_t kOAuthMissingGrantType = -405;
// A text that the grant needs is not set (user name and password, code,
// refresh token, assertion ...), or a client secret is set without a client id.
inline constexpr int32_t kOAuthMissingValue = -406;
// A text of the request is not valid UTF-16 (an unpaired surrogate).
inline constexpr int32_t kOAuthInvalidText = -407;
// A body parameter is refused: a value without a parameter name, an empty
// name, a name that occurs twice in the body (RFC 6749 3.2), or more extra
// parameters than kTokenRequestListLimit.
inline constexpr int32_t kOAuthInvalidParameter = -408;
// An extra header is refused: a name that is no HTTP token, a value with CR,
// LF or NUL, a header that the component or HTTP itself sets, or more
// extra headers than kTokenRequestListLimit.
inline constexpr int32_t kOAuthInvalidHeader = -409;
// The client authentication style, secure protocol or time-out is out of
// range.
inline constexpr int32_t kOAuthInvalidOption = -410;
// The token location is a plain http URL whose host is not loopback
// (127.0.0.0/8, [::1], localhost): the client's credentials and the token
// would cross the network unencrypted (RFC 6749 3.2 requires TLS).
inline constexpr int32_t kOAuthInsecureTokenLocation = -411;

// The exchange with the token endpoint failed.
// Any failure of the exchange not listed below.
inline constexpr int32_t kOAuthTransportFailed = -420;
// The host name could not be resolved (names under "invalid" fail at once).
inline constexpr int32_t kOAuthDnsFailed = -421;
// No connection could be made.
inline constexpr int32_t kOAuthConnectFailed = -422;
// The TLS handshake failed or the server's certificate was not accepted.
inline constexpr int32_t kOAuthTlsFailed = -423;
// The exchange did not finish within the time-out.
inline constexpr int32_t kOAuthTimedOut = -424;
// The connection broke, or the server closed it without a whole answer.
inline constexpr int32_t kOAuthConnectionLost = -425;
// The answer's body is larger than kOAuthAnswerLimit.
inline constexpr int32_t kOAuthAnswerTooLarge = -426;

// The answer cannot be used.
// The token endpoint answered with a redirect (3xx); it is not followed.
inline constexpr int32_t kOAuthRedirected = -430;
// A status other than 2xx without a JSON object holding "error".
inline constexpr int32_t kOAuthHttpError = -431;
// A 2xx answer whose body is not JSON.
inline constexpr int32_t kOAuthNotJson = -432;
// A 2xx answer whose JSON is not an object.
inline constexpr int32_t kOAuthNotJsonObject = -433;
// An answer whose "error" member is neither a string nor null: no error
// code can be read from it (RFC 6749 5.2).
inline constexpr int32_t kOAuthMalformedErrorAnswer = -434;
// The answer's access token is not a b64token (RFC 6750 2.1), so it cannot
// go into an Authorization header as a bearer token.
inline constexpr int32_t kOAuthInvalidAccessToken = -435;

// The largest answer body accepted, in bytes (1 MiB).
inline constexpr uint32_t kOAuthAnswerLimit = 1u << 20;
// Seconds for a whole exchange when the token request sets no time-out.
inline constexpr int32_t kOAuthDefaultTimeoutSeconds = 60;
// Connecting alone never takes longer than this many seconds, unless the
// environment variable kTransportConnectTimeoutVariable (TransportOptions.h),
// read on each token request, sets another number by the transport's rules.
inline constexpr int32_t kOAuthConnectTimeoutSeconds = 30;

// A short English text for a result of this component (for messages);
// null for a value that is not one of its results.
inline const char* OAuthFailureText(int32_t result) {
  switch (result) {
    case 1:
      return "success";
    case kOAuthFailed:
      return "OAuth failure";
    case kOAuthInvalidArgument:
      return "invalid argument";
    case kOAuthOutOfMemory:
      return "out of memory";
    case kOAuthMissingTokenLocation:
      return "the token request has no token location";
    case kOAuthBadTokenLocation:
      return "the token location is no usable http or https URL";
    case kOAuthMissingGrantType:
      return "the token request has no grant type";
    case kOAuthMissingValue:
      return "a credential that the grant or the client authentication needs is not set";
    case kOAuthInvalidText:
      return "a text of the token request is not valid UTF-16";
    case kOAuthInvalidParameter:
      return "a body parameter of the token request is refused";
    case kOAuthInvalidHeader:
      return "an extra header of the token request is refused";
    case kOAuthInvalidOption:
      return "an option of the token request is out of range";
    case kOAuthInsecureTokenLocation:
      return "the token location is plain http to a host that is not loopback: the "
             "credentials would cross the network unencrypted (https is required)";
    case kOAuthTransportFailed:
      return "the exchange with the token endpoint failed";
    case kOAuthDnsFailed:
      return "host name could not be resolved";
    case kOAuthConnectFailed:
      return "could not connect to the token endpoint";
    case kOAuthTlsFailed:
      return "TLS handshake or certificate verification failed";
    case kOAuthTimedOut:
      return "the token exchange timed out";
    case kOAuthConnectionLost:
      return "connection lost while sending or receiving";
    case kOAuthAnswerTooLarge:
      return "the answer of the token endpoint is too large";
    case kOAuthRedirected:
      return "the token endpoint answered with a redirect";
    case kOAuthHttpError:
      return "the token endpoint answered with an HTTP error";
    case kOAuthNotJson:
      return "the answer of the token endpoint is not JSON";
    case kOAuthNotJsonObject:
      return "the answer of the token endpoint is not a JSON object";
    case kOAuthMalformedErrorAnswer:
      return "the error answer of the token endpoint is malformed: its error member is no "
             "string";
    case kOAuthInvalidAccessToken:
      return "the access token of the answer is no valid bearer token (RFC 6750 b64token)";
    default:
      return nullptr;
  }
}

}  // namespace RESTClient
