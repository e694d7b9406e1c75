// Status, status text and headers of the last response, and the two
// settings handed to the transport (with the client's own gzip output limit
// among the values of the first).
#include "module/CRestClient.h"
#include "module/request/HeaderBlock.h"
#include "module/request/TransportText.h"
#include "restclient/GzipOutputLimit.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

const WideString& CRestClient::GetResponseHeader(const WideString& name) noexcept {
  headerValueResult.clear();
  if (!transport || HoldsNul(name)) return headerValueResult;
  const char16_t* value = nullptr;
  const int32_t status = transport->FindResponseHeader(name.c_str(), &value);
  return CopyTransportText(headerValueResult, status, value);
}

const WideString& CRestClient::GetResponseHeaders() noexcept {
  headerBlockResult.clear();
  if (!transport) return headerBlockResult;
  const char16_t* block = nullptr;
  const int32_t status = transport->GetResponseHeaderBlock(&block);
  return CopyTransportText(headerBlockResult, status, block);
}

int32_t CRestClient::GetResponseStatusCode() noexcept {
  if (!transport) return kStatusNothing;
  return transport->GetStatusCode();
}

const WideString& CRestClient::GetResponseStatusText() noexcept {
  statusTextResult.clear();
  if (!transport) return statusTextResult;
  const char16_t* text = nullptr;
  const int32_t status = transport->GetStatusText(&text);
  return CopyTransportText(statusTextResult, status, text);
}

// A value that the transport refuses is reported with its result rather
// than answered with success. The values of the gzip output limit's range
// are the client's own.
int32_t CRestClient::SetTransportOptionA(int32_t value) noexcept {
  if (!transport) return kStatusFailed;
  if (value >= kGzipOutputLimitOption &&
      value <= kGzipOutputLimitOption + kGzipOutputLimitMostMebibytes) {
    return response.SetGzipOutputLimit(value - kGzipOutputLimitOption);
  }
  return transport->SetOptionA(value);
}

int32_t CRestClient::SetTransportOptionB(int32_t value) noexcept {
  if (!transport) return kStatusFailed;
  return transport->SetOptionB(value);
}

}  // namespace RESTClient
