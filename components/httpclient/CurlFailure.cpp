#include "CurlFailure.h"

#include <string_view>

#include "curlsupport/CurlFailureKind.h"
#include "restclient/TransportFailure.h"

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
  using curlsupport::CurlFailureKind;
  switch (curlsupport::KindOf(code)) {
    case CurlFailureKind::kNone:
      return 1;
    case CurlFailureKind::kDnsFailed:
      return kTransportDnsFailed;
    case CurlFailureKind::kConnectFailed:
      return kTransportConnectFailed;
    case CurlFailureKind::kTlsFailed:
      return kTransportTlsFailed;
    case CurlFailureKind::kTimedOut:
      // CURLOPT_LOW_SPEED_LIMIT's failure: "Operation too slow. Less than 1
      // bytes/sec transferred the last 60 seconds".
      return StartsWith(state.errorText, "Operation too slow") ? kTransportStalled
                                                               : kTransportTimedOut;
    case CurlFailureKind::kFileSizeExceeded:
      return kTransportTooLarge;
    case CurlFailureKind::kTooManyRedirects:
      return kTransportTooManyRedirects;
    case CurlFailureKind::kMalformedUrl:
      return kTransportBadUrl;
    case CurlFailureKind::kUnsupportedProtocol:
      // Once the request is out, libcurl reports an answer without a status
      // line (HTTP/0.9) or with a status it cannot read this way.
      return state.requestSent ? kTransportMalformedResponse : kTransportBadUrl;
    case CurlFailureKind::kWeirdServerReply:
      // A header line without a colon, a NUL in the head, and the like.
      return kTransportMalformedResponse;
    case CurlFailureKind::kBadFunctionArgument:
      // libcurl's header store refuses a folded line with nothing to
      // continue and a trailer that is no field line this way.
      return state.requestSent ? kTransportMalformedResponse : kTransportFailed;
    case CurlFailureKind::kReceiveFailed:
      if (StartsWith(state.errorText, "Too large response headers")) {
        return kTransportResponseHeadTooLarge;
      }
      // "Illegal or missing hexadecimal sequence in chunked-encoding" ...
      if (Holds(state.errorText, "chunked-encod")) return kTransportMalformedResponse;
      return kTransportConnectionLost;
    case CurlFailureKind::kConnectionLost:
      return kTransportConnectionLost;
    case CurlFailureKind::kOutOfMemory:
      // libcurl refuses a header line of more than 100 KiB this way.
      return state.requestSent && !state.finalHeadComplete ? kTransportResponseHeadTooLarge
                                                           : kTransportOutOfMemory;
    case CurlFailureKind::kOther:
      return kTransportFailed;
  }
  return kTransportFailed;
}

}  // namespace RESTClient::transport
