// Retrievals: one request, and a response of status 200 whose body goes to
// the delegate's import operation as the bytes the server sent (a gzip
// coding undone). With a token request the request carries a token
// obtained for it.
#include "module/CRestClient.h"
#include "module/OperationGuard.h"
#include "module/oauth/TokenAuthorization.h"
#include "module/request/HeaderBlock.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
int32_t CRestClient::ImportBody(IDataBoundObject* object, const uint8_t* bytes, uint32_t count,
                                bool second) {
  const int32_t undone = response.UndoContentEncoding(*transport, bytes, count);
  if (undone != kStatusSuccess) return undone;
  // Without a delegate nothing is imported, and a retrieval that imported
  // nothing never reports success.
  int32_t result = kStatusFailed;
  if (delegate != nullptr) {
    result = second ? delegate->ImportData2(object, bytes, count)
                    : delegate->ImportData(object, bytes, count);
  }
  response.FreeDecompressed();
  return result;
}

int32_t CRestClient::Retrieve(IDataBoundObject* object, const FetchRequest& request,
                              ITokenRequest* tokenRequest, bool second) noexcept {
  if (!transport) return kStatusFailed;
  return GuardedOperation([&]() -> int32_t {
    const FetchResult fetched = tokenRequest != nullptr
                                    ? AuthorizedFetch(*transport, request, tokenRequest)
                                    : Fetch(*transport, request);
    int32_t status = fetched.status;
    if (status == kStatusSuccess) status = ImportBody(object, fetched.bytes, fetched.count, second);
    // The slot-2 forms take no token request and leave the headers alone.
    if (!second) bearer.PutBack(Headers());
    return status;
  });
}

int32_t CRestClient::RetrievePostBytes(IDataBoundObject* object, const WideString& url,
                                       const uint8_t* bytes, uint32_t count,
                                       ITokenRequest* request) noexcept {
  if (HoldsNul(url)) return kStatusFailed;
  return Retrieve(object, {u"POST", url.c_str(), nullptr, bytes, count}, request, false);
}

int32_t CRestClient::RetrievePost(IDataBoundObject* object, const WideString& url,
                                  const WideString& body, ITokenRequest* request) noexcept {
  if (HoldsNul(url) || HoldsNul(body)) return kStatusFailed;
  return Retrieve(object, {u"POST", url.c_str(), body.c_str(), nullptr, 0}, request, false);
}

int32_t CRestClient::RetrieveGet(IDataBoundObject* object, const WideString& url,
                                 ITokenRequest* request) noexcept {
  if (HoldsNul(url)) return kStatusFailed;
  return Retrieve(object, {u"GET", url.c_str(), nullptr, nullptr, 0}, request, false);
}

int32_t CRestClient::RetrievePost2(IDataBoundObject* object, const char16_t* url,
                                   const char16_t* body) noexcept {
  return Retrieve(object, {u"POST", url, body, nullptr, 0}, nullptr, true);
}

int32_t CRestClient::RetrieveGet2(IDataBoundObject* object, const char16_t* url) noexcept {
  return Retrieve(object, {u"GET", url, nullptr, nullptr, 0}, nullptr, true);
}

}  // namespace RESTClient
