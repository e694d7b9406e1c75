// The request header operations. The headers live in the transport; lines
// are replaced and removed through a HeaderEditor.
#include "module/CRestClient.h"
#include "module/OperationGuard.h"
#include "module/request/HeaderBlock.h"
#include "module/request/TransportText.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::ClearRequestHeaders() noexcept {
  if (!transport) return kStatusFailed;
  transport->RemoveAllRequestHeaders();
  return kStatusSuccess;
}

int32_t CRestClient::SetRequestHeader(const WideString& name, const WideString& value,
                                      int32_t replace) noexcept {
  if (!transport) return kStatusFailed;
  // A NUL would silently cut the text short on its way to the transport.
  if (HoldsNul(name) || HoldsNul(value)) return kStatusFailed;
  if (replace == 0) return transport->AddRequestHeader(name.c_str(), value.c_str());
  return GuardedOperation([&]() -> int32_t { return Headers().ReplaceLine(name, value); });
}

const WideString& CRestClient::GetRequestHeader(const WideString& name) noexcept {
  headerValueResult.clear();
  if (!transport || HoldsNul(name)) return headerValueResult;
  const char16_t* value = nullptr;
  transport->FindRequestHeader(name.c_str(), &value);
  return CopyTransportText(headerValueResult, kStatusSuccess, value);
}

int32_t CRestClient::SetRequestHeaders(const WideString& block) noexcept {
  if (!transport || HoldsNul(block)) return kStatusFailed;
  return transport->PutRequestHeaderBlock(block.c_str());
}

const WideString& CRestClient::GetRequestHeaders() noexcept {
  headerBlockResult.clear();
  if (!transport) return headerBlockResult;
  const char16_t* block = nullptr;
  transport->GetRequestHeaderBlock(&block);
  return CopyTransportText(headerBlockResult, kStatusSuccess, block);
}

}  // namespace RESTClient
