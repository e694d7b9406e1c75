// The client object behind IRestClient. Its operations live in files named
// for their concern (request/, databound/, oauth/) and stay thin: the state
// they share is held by parts that own it (README.md).
#pragma once

#include <cstdint>
#include <string_view>

#include "module/components/ComponentHandles.h"
#include "module/databound/DataBoundBridge.h"
#include "module/databound/Fetch.h"
#include "module/oauth/BearerAuthorization.h"
#include "module/request/HeaderEditor.h"
#include "module/request/ResponseBody.h"
#include "restclient/IRestClient.h"
#include "restclient/WideString.h"

namespace RESTClient {

class CRestClient final : public IRestClient {
 public:
  // The new client in a block of the shared runtime, or null without memory.
  static CRestClient* Create() noexcept;

  // Delegate operations (slots 0 to 6).
  int32_t ImportData(IDataBoundObject* object, const uint8_t* bytes,
                     uint32_t length) noexcept override;
  int32_t ImportData2(IDataBoundObject* object, const uint8_t* bytes,
                      uint32_t length) noexcept override;
  const char16_t* ExportObjectText(IDataBoundObject* object) noexcept override;
  const char16_t* ExportDataA(IDataBoundObject* object, int32_t value1, int32_t value2,
                              int32_t value3, int32_t value4, int32_t value5) noexcept override;
  const char16_t* ExportDataB(IDataBoundObject* object, int32_t value1,
                              int32_t value2) noexcept override;
  const char16_t* ExportDataC(IDataBoundObject* object, int32_t value1, int32_t value2,
                              int32_t value3) noexcept override;
  const char16_t* ExportDataD(IDataBoundObject* object, int32_t value1, int32_t value2,
                              int32_t value3, int32_t value4, int32_t value5,
                              int32_t value6) noexcept override;

  void SetDelegate(IRestClientDelegate* newDelegate) noexcept override;
  int32_t ClearRequestHeaders() noexcept override;
  int32_t SetRequestHeader(const WideString& name, const WideString& value,
                           int32_t replace) noexcept override;
  const WideString& GetRequestHeader(const WideString& name) noexcept override;
  int32_t SetRequestHeaders(const WideString& block) noexcept override;
  const WideString& GetRequestHeaders() noexcept override;
  int32_t SendPostRequest(const char16_t* url, const char16_t* body,
                          const char16_t** out) noexcept override;
  int32_t SetBearerToken(const char16_t* token) noexcept override;
  int32_t RequestAccessToken(ITokenRequest* request, const char16_t** out) noexcept override;
  int32_t SetBearerToken2(const char16_t* token) noexcept override;
  int32_t RetrievePostBytes(IDataBoundObject* object, const WideString& url, const uint8_t* bytes,
                            uint32_t count, ITokenRequest* request) noexcept override;
  int32_t RetrievePost(IDataBoundObject* object, const WideString& url, const WideString& body,
                       ITokenRequest* request) noexcept override;
  int32_t RetrieveGet(IDataBoundObject* object, const WideString& url,
                      ITokenRequest* request) noexcept override;
  int32_t RetrievePost2(IDataBoundObject* object, const char16_t* url,
                        const char16_t* body) noexcept override;
  int32_t RetrieveGet2(IDataBoundObject* object, const char16_t* url) noexcept override;
  int32_t SubmitObjectText(const WideString& url, const char16_t** out,
                           IDataBoundObject* object) noexcept override;
  int32_t SubmitDataA(const WideString& url, const char16_t** out, IDataBoundObject* object,
                      int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                      int32_t value5) noexcept override;
  int32_t SubmitDataD(const WideString& url, const char16_t** out, IDataBoundObject* object,
                      int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                      int32_t value5, int32_t value6) noexcept override;
  int32_t SubmitDataC(const WideString& url, const char16_t** out, IDataBoundObject* object,
                      int32_t value1, int32_t value2, int32_t value3) noexcept override;
  int32_t SubmitDataB(const WideString& url, const char16_t** out, IDataBoundObject* object,
                      int32_t value1, int32_t value2) noexcept override;
  int32_t AuthorizedSendBytes(const char16_t* method, const char16_t* url, const uint8_t* bytes,
                              uint32_t count, ITokenRequest* request) noexcept override;
  int32_t AuthorizedSendText(const char16_t* method, const char16_t* url, const char16_t* text,
                             int32_t encoding, ITokenRequest* request) noexcept override;
  int32_t AuthorizedSendNoBody(const char16_t* method, const char16_t* url,
                               ITokenRequest* request) noexcept override;
  int32_t SendRequestWithBody(const char16_t* method, const char16_t* url, const char16_t* body,
                              const char16_t** out) noexcept override;
  int32_t SendRequestWithoutBody(const char16_t* method, const char16_t* url,
                                 const char16_t** out) noexcept override;
  const WideString& GetResponseHeader(const WideString& name) noexcept override;
  const WideString& GetResponseHeaders() noexcept override;
  int32_t GetResponseStatusCode() noexcept override;
  const WideString& GetResponseStatusText() noexcept override;
  int32_t GetResponseBody(const uint8_t** bytes, uint32_t* length) noexcept override;
  int32_t GetResponseTextAs(const char16_t** out, int32_t encoding) noexcept override;
  int32_t GetResponseText(const char16_t** out) noexcept override;
  int32_t SetTransportOptionA(int32_t value) noexcept override;
  int32_t SetTransportOptionB(int32_t value) noexcept override;
  void Destroy() noexcept override;

 private:
  CRestClient() noexcept = default;
  ~CRestClient();
  CRestClient(const CRestClient&) = delete;
  CRestClient& operator=(const CRestClient&) = delete;

  void LoadTransport() noexcept;
  // Only called on a client with a transport.
  HeaderEditor Headers() noexcept { return HeaderEditor(*transport); }
  // SetBearerToken and SetBearerToken2; they differ in the status of an
  // empty token.
  int32_t StoreBearerToken(const char16_t* token, int32_t emptyTokenStatus) noexcept;
  // The send shared by SendRequestWithBody and SendRequestWithoutBody once
  // the request is on its way: `sendStatus` is the transport's result.
  int32_t FinishSend(int32_t sendStatus, HostString& charset, const char16_t** out);
  // The three token-authorized sends: `send` makes the request once the
  // token for `request` (when given) is in the Authorization header.
  template <class Send>
  int32_t AuthorizedSend(ITokenRequest* request, Send send) noexcept;
  // A retrieval (databound/): the request, with a token for `tokenRequest`
  // when given, and the body of a 200 to the delegate's import operation
  // (`second`: ImportData2, and the headers left alone).
  int32_t Retrieve(IDataBoundObject* object, const FetchRequest& request,
                   ITokenRequest* tokenRequest, bool second) noexcept;
  // Hands a fetched body to the delegate's import operation, with a gzip
  // coding undone first.
  int32_t ImportBody(IDataBoundObject* object, const uint8_t* bytes, uint32_t count, bool second);
  // The export interface around one submission: made, asked, released.
  template <class Export>
  int32_t SubmitExport(const WideString& url, const char16_t** out, IDataBoundObject* object,
                       Export exportText) noexcept;

  // Declared in the order that makes their destruction the documented one
  // (see ~CRestClient).
  DataBoundBridge dataBound;
  IRestClientDelegate* delegate = nullptr;
  WideString headerValueResult;
  WideString headerBlockResult;
  WideString statusTextResult;
  BearerAuthorization bearer;
  ResponseBody response;
  TransportHandle transport;
};

}  // namespace RESTClient
