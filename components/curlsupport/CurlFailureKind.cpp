/*
 * Folds libcurl's many result codes into the few kinds the components act on, through one switch
 * that keeps no state.
 */
#include "curlsupport/CurlFailureKind.h"

namespace RESTClient::curlsupport {

CurlFailureKind KindOf(CURLcode code) noexcept {
  switch (code) {
    case CURLE_OK:
      return CurlFailureKind::kNone;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return CurlFailureKind::kDnsFailed;
    case CURLE_COULDNT_CONNECT:
      return CurlFailureKind::kConnectFailed;
    // Local setup faults, such as a CA file that cannot be read, land here beside a refused peer
    // certificate, so kTlsFailed alone does not tell which side is at fault.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    // The two names share one value, so a separate case for CURLE_SSL_CACERT would not compile.
    case CURLE_PEER_FAILED_VERIFICATION:  // also CURLE_SSL_CACERT
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return CurlFailureKind::kTlsFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return CurlFailureKind::kTimedOut;
    case CURLE_FILESIZE_EXCEEDED:
      return CurlFailureKind::kFileSizeExceeded;
    case CURLE_TOO_MANY_REDIRECTS:
      return CurlFailureKind::kTooManyRedirects;
    case CURLE_URL_MALFORMAT:
      return CurlFailureKind::kMalformedUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return CurlFailureKind::kUnsupportedProtocol;
    case CURLE_WEIRD_SERVER_REPLY:
      return CurlFailureKind::kWeirdServerReply;
    case CURLE_BAD_FUNCTION_ARGUMENT:
      return CurlFailureKind::kBadFunctionArgument;
    // A failed read keeps a kind of its own, while a failed send, an empty answer and a cut-off
    // one share kConnectionLost.
    case CURLE_RECV_ERROR:
      return CurlFailureKind::kReceiveFailed;
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return CurlFailureKind::kConnectionLost;
    case CURLE_OUT_OF_MEMORY:
      return CurlFailureKind::kOutOfMemory;
    // CURLE_WRITE_ERROR, for example, ends here, as does a code that a newer libcurl adds.
    default:
      return CurlFailureKind::kOther;
  }
}

}  // namespace RESTClient::curlsupport
