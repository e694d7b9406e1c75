// The client object behind IRestClient. Its operations live in files named
// for their concern (request/, databound/, oauth/); this header holds the
// fields that they share.
#pragma once

#include <cstdint>
#include <string_view>

#include "module/components/ComponentHandles.h"
#include "platform/Loader.h"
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

  // Replaces the request's Authorization line with "Bearer " + token.
  // Only called on a client with a transport.
  void SetAuthorizationHeader(const WideString& token);
  // Cuts the request's Authorization line, if there is one.
  void RemoveAuthorizationHeader();

 private:
  CRestClient() noexcept = default;
  ~CRestClient();
  CRestClient(const CRestClient&) = delete;
  CRestClient& operator=(const CRestClient&) = delete;

  void LoadComponents() noexcept;
  // SetBearerToken and SetBearerToken2; they differ in the status of an
  // empty token.
  int32_t StoreBearerToken(const char16_t* token, int32_t emptyTokenStatus) noexcept;
  // The request header block as the transport holds it now; empty when none.
  WideString CopyRequestHeaderBlock();
  // Puts `block` back as the whole set of request headers.
  void ReplaceRequestHeaders(const WideString& block);
  // Cuts the first line whose field name is `name`; false when there is none.
  bool CutRequestHeaderLine(const WideString& block, std::u16string_view name);
  // Request execution (request/): the charsets of the request and the
  // response, the content coding of the response and its undoing.
  void GetRequestCharset(WideString& charset);
  void GetResponseCharset(WideString& charset);
  bool GetContentEncoding(WideString& coding);
  bool LoadExtractor() noexcept;
  // SetTransportOptionA with a value of the gzip output limit's range.
  int32_t SetGzipOutputLimit(int32_t mebibytes) noexcept;
  int32_t DecompressBody(const uint8_t* bytes, uint32_t length, const WideString& coding) noexcept;
  // The bytes to use for a body as received: the raw ones, or the
  // decompressed ones of a gzip-coded body. -7 when decompression fails,
  // -16 or -17 when the body decodes to more than a limit allows.
  int32_t UndoContentEncoding(const uint8_t*& bytes, uint32_t& length);
  void FreeDecompressedData() noexcept;
  // Releases responseText and writes null to `out` when it is given.
  void ReleaseResponseText(const char16_t** out) noexcept;
  // The send shared by SendRequestWithBody and SendRequestWithoutBody once
  // the request is on its way: `sendStatus` is the transport's result.
  int32_t FinishSend(int32_t sendStatus, WideString& charset, const char16_t** out);
  // GetResponseTextAs and GetResponseText: `encoding` null means detection.
  int32_t DecodeLastResponse(const char16_t** out, const int32_t* encoding);

  // Data-bound transfers (databound/) and token-authorized requests (oauth/).
  // The request of a retrieval: "GET" without a body, or "POST" with a text
  // or byte body (without one when it is empty).
  struct FetchRequest {
    const char16_t* method;
    const char16_t* url;
    const char16_t* text;  // sent with SendText as UTF-8 when not empty
    const uint8_t* bytes;  // sent with SendBytes when `count` is not 0
    uint32_t count;
  };
  struct FetchResult {
    int32_t status;
    const uint8_t* bytes;
    uint32_t count;
  };
  int32_t SendFetchRequest(const FetchRequest& request) noexcept;
  // The request, then status 200 and the body bytes; no token involved.
  FetchResult Fetch(const FetchRequest& request) noexcept;
  // The request with a token obtained for `tokenRequest`, one retry after 401.
  FetchResult AuthorizedFetch(const FetchRequest& request, ITokenRequest* tokenRequest);
  // Hands a fetched body to the delegate's import operation (`second`:
  // ImportData2), with a gzip coding undone first.
  int32_t ImportBody(IDataBoundObject* object, const uint8_t* bytes, uint32_t count, bool second);
  int32_t Retrieve(IDataBoundObject* object, const FetchRequest& request,
                   ITokenRequest* tokenRequest, bool second) noexcept;
  // Puts a token obtained for `request` into the Authorization header;
  // false when none can be obtained.
  bool AuthorizeWith(ITokenRequest* request);
  // Drops the cached token of `request` when the send it went with was
  // answered 401; returns `sent`.
  int32_t ForgetRefusedToken(ITokenRequest* request, int32_t sent);
  // Puts the client's own bearer token back in force after a retrieval.
  void ResetAuthorization();
  // The export interface around one submission: made, asked, released.
  template <class Export>
  int32_t SubmitExport(const WideString& url, const char16_t** out, IDataBoundObject* object,
                       Export exportText) noexcept;
  // The import operations: a new import interface, then Import or Import2.
  int32_t ImportThroughInterface(IDataBoundObject* object, const uint8_t* bytes, uint32_t length,
                                 bool second) noexcept;

  // Fills `result` with a text that the transport hands out, if it does.
  const WideString& CopyTransportText(WideString& result, int32_t status, const char16_t* text);

  TransportHandle transport;
  platform::HMODULE gridletModule = nullptr;
  CreateGridletInterfaceFunction createGridletInterface = nullptr;
  IGridletImport* importInterface = nullptr;
  IGridletExport* exportInterface = nullptr;
  IRestClientDelegate* delegate = nullptr;
  WideString headerValueResult;
  WideString headerBlockResult;
  WideString statusTextResult;
  IExtractor* extractor = nullptr;
  const uint8_t* decompressedData = nullptr;
  uint32_t decompressedLength = 0;
  char16_t* responseText = nullptr;
  char16_t* bearerToken = nullptr;
  // The largest gzip output the extractor may make, in bytes; 0 leaves the
  // extractor's own (GzipOutputLimit.h).
  uint32_t gzipOutputLimit = 0;
};

}  // namespace RESTClient
