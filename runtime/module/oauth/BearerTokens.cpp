// Bearer tokens set by the host. The client keeps a copy and puts
// "Authorization: Bearer <token>" into the request headers.
#include "module/CRestClient.h"
#include "module/HostMemory.h"
#include "module/OperationGuard.h"
#include "module/oauth/BearerAuthorization.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {

// A token may go into a header line only if it cannot end the line or start
// a new parameter, and only if the transport takes it: no control character
// but HTAB in a header value (CR and LF among them), so that a token
// answered with success is one that goes out.
int32_t CheckTokenText(const char16_t* token) {
  if (token == nullptr || token[0] == 0) return kStatusFailed;
  for (const char16_t* unit = token; *unit != 0; ++unit) {
    const bool control = (*unit < 0x20 && *unit != u'\t') || *unit == 0x7F;
    if (control || *unit == u';') return kStatusFailed;
  }
  return kStatusSuccess;
}

}  // namespace

int32_t BearerAuthorization::Store(HeaderEditor headers, const char16_t* token,
                                   int32_t emptyTokenStatus) noexcept {
  Forget();
  return GuardedOperation(
      [&]() -> int32_t {
        if (token == nullptr || token[0] == 0) {
          headers.RemoveAuthorization();
          return emptyTokenStatus;
        }
        if (CheckTokenText(token) != kStatusSuccess) return kStatusFailed;
        const size_t length = TextLength(token);
        token_.reset(CopyToHostText(token, length));
        if (!token_) return kStatusFailed;
        headers.SetBearerAuthorization(std::u16string_view(token_.get(), length));
        return kStatusSuccess;
      },
      [&]() noexcept { Forget(); });
}

void BearerAuthorization::PutBack(HeaderEditor headers) {
  headers.RemoveAuthorization();
  if (token_ != nullptr && token_.get()[0] != 0) headers.SetBearerAuthorization(token_.get());
}

int32_t CRestClient::StoreBearerToken(const char16_t* token, int32_t emptyTokenStatus) noexcept {
  if (!transport) {
    bearer.Forget();
    return kStatusFailed;
  }
  return bearer.Store(Headers(), token, emptyTokenStatus);
}

int32_t CRestClient::SetBearerToken(const char16_t* token) noexcept {
  return StoreBearerToken(token, kStatusSuccess);
}

int32_t CRestClient::SetBearerToken2(const char16_t* token) noexcept {
  return StoreBearerToken(token, kStatusFailed);
}

}  // namespace RESTClient
