// The request header operations. The headers live in the transport; to
// replace or remove one line the client reads the whole block, cuts the line
// out, empties the transport's headers and puts the rest back.
#include <string_view>

#include "module/CRestClient.h"
#include "module/request/HeaderBlock.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {
constexpr char16_t kAuthorization[] = u"Authorization";
constexpr std::u16string_view kBearerPrefix = u"Bearer ";
}  // namespace

WideString CRestClient::CopyRequestHeaderBlock() {
  const char16_t* block = nullptr;
  transport->GetRequestHeaderBlock(&block);
  return block != nullptr ? WideString(block) : WideString();
}

void CRestClient::ReplaceRequestHeaders(const WideString& block) {
  transport->RemoveAllRequestHeaders();
  transport->PutRequestHeaderBlock(block.c_str());
}

bool CRestClient::CutRequestHeaderLine(const WideString& block, std::u16string_view name) {
  const auto line = FindHeaderLine(block, name);
  if (!line) return false;
  WideString remaining(block, 0, line->begin);
  remaining.append(block, line->end);
  ReplaceRequestHeaders(remaining);
  return true;
}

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
  try {
    const WideString newValue(TrimBlanks(value));
    if (newValue.empty()) return kStatusFailed;
    const WideString block = CopyRequestHeaderBlock();
    const bool cut = !block.empty() && CutRequestHeaderLine(block, name);
    const int32_t status = transport->AddRequestHeader(name.c_str(), newValue.c_str());
    // A refused header must not cost the line it was meant to replace.
    if (status != kStatusSuccess && cut) ReplaceRequestHeaders(block);
    return status;
  } catch (...) {
    return kStatusFailed;
  }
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

void CRestClient::SetAuthorizationHeader(const WideString& token) {
  WideString value(kBearerPrefix);
  value.append(token);
  RemoveAuthorizationHeader();
  transport->AddRequestHeader(kAuthorization, value.c_str());
}

void CRestClient::RemoveAuthorizationHeader() {
  const WideString block = CopyRequestHeaderBlock();
  if (!block.empty()) CutRequestHeaderLine(block, kAuthorization);
}

}  // namespace RESTClient
