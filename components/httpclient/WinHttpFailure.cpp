/*
 * Turns a WinHTTP or Winsock error code into one of the component's transport results. The TLS and
 * lost-connection groups are tested first, and a switch sorts the remaining codes. The request's
 * state is consulted only where one code has several causes. The test for a lost kept connection
 * reuses this mapping, so a code moved to or from the connection-lost result also changes what
 * that test accepts.
 */
#include "WinHttpFailure.h"

#include <winhttp.h>

#include "restclient/TransportFailure.h"

namespace RESTClient::transport {

namespace {

// The security package's failures (SEC_E_*) that WinHTTP may hand on.
bool IsSecurityPackageError(DWORD error) noexcept {
  // Ignores the low byte, so 0x80090300 to 0x800903FF match: 0x80090308 does, 0x80090400 does not.
  return (error & 0xFFFFFF00u) == 0x80090300u;
}

bool IsTlsError(DWORD error) noexcept {
  switch (error) {
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
    case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
    case ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY:
    case ERROR_WINHTTP_CLIENT_CERT_NO_ACCESS_PRIVATE_KEY:
    case ERROR_WINHTTP_SECURE_FAILURE_PROXY:
    case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED_PROXY:
      return true;
    default:
      return IsSecurityPackageError(error);
  }
}

// These codes concern a connection that existed; a refused or unreachable one is reported as a
// failed connect instead.
bool IsLostConnection(DWORD error) noexcept {
  switch (error) {
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case WSAECONNRESET:
    case WSAECONNABORTED:
    case WSAENETRESET:
    case WSAESHUTDOWN:
    case WSAENOTCONN:
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t TransportResultOfWinHttp(DWORD error, const WinHttpRequestState& state) noexcept {
  if (IsTlsError(error)) return kTransportTlsFailed;
  if (IsLostConnection(error)) return kTransportConnectionLost;
  switch (error) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kTransportOutOfMemory;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case WSAHOST_NOT_FOUND:
    case WSANO_DATA:
      return kTransportDnsFailed;
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case WSAECONNREFUSED:
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH:
      return kTransportConnectFailed;
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT:
      // Looking up and connecting have their own limit; a send or receive
      // time-out is the low-speed limit's when that was the shorter one.
      if (state.resolving || state.connecting) return kTransportTimedOut;
      // Reached only when neither looking up nor connecting, so a slow connect is not called a
      // stall even if `lowSpeedBound` is set.
      return state.lowSpeedBound ? kTransportStalled : kTransportTimedOut;
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      // Also what WinHTTP says when the server closed without a byte.
      return state.bytesReceived == 0 ? kTransportConnectionLost : kTransportMalformedResponse;
    // Malformed whatever `bytesReceived` says, unlike the case above.
    case ERROR_WINHTTP_HTTP_PROTOCOL_MISMATCH:
      return kTransportMalformedResponse;
    case ERROR_WINHTTP_HEADER_SIZE_OVERFLOW:
    case ERROR_WINHTTP_HEADER_COUNT_EXCEEDED:
    case ERROR_WINHTTP_CHUNKED_ENCODING_HEADER_SIZE_OVERFLOW:
      return kTransportResponseHeadTooLarge;
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
      return kTransportBadUrl;
    // Any code not listed, 0 included, ends as the general failure.
    default:
      return kTransportFailed;
  }
}

bool IsUnansweredOnAKeptConnection(DWORD error, const WinHttpRequestState& state) noexcept {
  // All three conditions must hold. An invalid-response error with 0 bytes on a kept connection
  // maps to connection lost and gives true; after 1 byte it gives false, because an answer had
  // begun. A time-out gives false even with 0 bytes, as it maps to another result.
  return state.keptConnection && state.bytesReceived == 0 &&
         TransportResultOfWinHttp(error, state) == kTransportConnectionLost;
}

}  // namespace RESTClient::transport
