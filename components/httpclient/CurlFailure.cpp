#include "CurlFailure.h"

#include <string_view>

#include "TransportFailure.h"

namespace RESTClient::transport {

namespace {

bool StartsWith(const char* text, std::string_view prefix) noexcept {
  return text != nullptr && std::string_view(text).substr(0, prefix.size()) == prefix;
}

bool Holds(const char* text, std::string_view part) noexcept {
  return text != nullptr && std::string_view(text).find(part) != std::string_view::npos;
}

}  // namespace

int32_t TransportResultOf(CURLcode code, const CurlTransferState& state) noexcept {
  switch (code) {
    case CURLE_OK:
      return 1;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kTransportDnsFailed;
    case CURLE_COULDNT_CONNECT:
      return kTransportConnectFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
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
      return kTransportTlsFailed;
    case CURLE_OPERATION_TIMEDOUT:
      // CURLOPT_LOW_SPEED_LIMIT's failure: "Operation too slow. Less than 1
      // bytes/sec transferred the last 60 seconds".
      return StartsWith(state.errorText, "Operation too slow") ? kTransportStalled
                                                               : kTransportTimedOut;
    case CURLE_FILESIZE_EXCEEDED:
      return kTransportTooLarge;
    case CURLE_TOO_MANY_REDIRECTS:
      return kTransportTooManyRedirects;
    case CURLE_URL_MALFORMAT:
      return kTransportBadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Once the request is out, libcurl reports an answer without a status
      // line (HTTP/0.9) or with a status it cannot read this way.
      return state.requestSent ? kTransportMalformedResponse : kTransportBadUrl;
    case CURLE_WEIRD_SERVER_REPLY:
      // A header line without a colon, a NUL in the head, and the like.
      return kTransportMalformedResponse;
    case CURLE_BAD_FUNCTION_ARGUMENT:
      // libcurl's header store refuses a folded line with nothing to
      // continue and a trailer that is no field line this way.
      return state.requestSent ? kTransportMalformedResponse : kTransportFailed;
    case CURLE_RECV_ERROR:
      if (StartsWith(state.errorText, "Too large response headers")) {
        return kTransportResponseHeadTooLarge;
      }
      // "Illegal or missing hexadecimal sequence in chunked-encoding" ...
      if (Holds(state.errorText, "chunked-encod")) return kTransportMalformedResponse;
      return kTransportConnectionLost;
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return kTransportConnectionLost;
    case CURLE_OUT_OF_MEMORY:
      // libcurl refuses a header line of more than 100 KiB this way.
      return state.requestSent && !state.finalHeadComplete ? kTransportResponseHeadTooLarge
                                                           : kTransportOutOfMemory;
    default:
      return kTransportFailed;
  }
}

}  // namespace RESTClient::transport
