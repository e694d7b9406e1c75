// The client object that CreateRestClient makes. Slots 0 to 6 are the
// delegate operations (IRestClientDelegate), slots 7 to 41 follow in the
// order below. ABI: the slot numbers in the comments are fixed.
//
// How a host built with another compiler, or written in C, calls them (this
// holds for every interface of the SDK): the object's first word points at
// its table of operations, one function pointer per slot from slot 0. The
// interfaces have no virtual destructor (objects end through an operation
// of their own, here Destroy), no overloaded operations and no multiple
// inheritance (IRestClient's table continues IRestClientDelegate's), so
// the table holds exactly the slots numbered here. An operation takes the
// object as a hidden first argument: on 32-bit Windows by __thiscall (the
// object in ECX, the other arguments on the stack from right to left, the
// operation pops them), elsewhere by the platform's C++ ABI for member
// functions (on x86_64 Linux: the System V convention with the object as
// the first argument). A reference is passed and returned as a pointer;
// WideString.h gives the string's layout. docs/interfaces.md shows the C
// declarations.
//
// Texts passed as `const WideString&` are read during the call only. The
// text lookups return one of the client's three result strings, valid until
// the next operation that fills the same string. Response texts handed out
// through `const char16_t** out` stay the client's until the next operation
// that produces a response text, or until Destroy.
#pragma once

#include <cstdint>

#include "restclient/IRestClientDelegate.h"
#include "restclient/WideString.h"

namespace RESTClient {

class ITokenRequest;  // the host's OAuth token request (ITokenRequest.h)

class IRestClient : public IRestClientDelegate {
 public:
  /* 7 */ virtual void SetDelegate(IRestClientDelegate* delegate) noexcept = 0;
  /* 8 */ virtual int32_t ClearRequestHeaders() noexcept = 0;
  /* 9 */ virtual int32_t SetRequestHeader(const WideString& name, const WideString& value,
                                           int32_t replace) noexcept = 0;
  /* 10 */ virtual const WideString& GetRequestHeader(const WideString& name) noexcept = 0;
  /* 11 */ virtual int32_t SetRequestHeaders(const WideString& block) noexcept = 0;
  /* 12 */ virtual const WideString& GetRequestHeaders() noexcept = 0;
  /* 13 */ virtual int32_t SendPostRequest(const char16_t* url, const char16_t* body,
                                           const char16_t** out) noexcept = 0;
  /* 14 */ virtual int32_t SetBearerToken(const char16_t* token) noexcept = 0;
  /* 15 */ virtual int32_t RequestAccessToken(ITokenRequest* request,
                                              const char16_t** out) noexcept = 0;
  /* 16 */ virtual int32_t SetBearerToken2(const char16_t* token) noexcept = 0;
  /* 17 */ virtual int32_t RetrievePostBytes(IDataBoundObject* object, const WideString& url,
                                             const uint8_t* bytes, uint32_t count,
                                             ITokenRequest* request) noexcept = 0;
  /* 18 */ virtual int32_t RetrievePost(IDataBoundObject* object, const WideString& url,
                                        const WideString& body,
                                        ITokenRequest* request) noexcept = 0;
  /* 19 */ virtual int32_t RetrieveGet(IDataBoundObject* object, const WideString& url,
                                       ITokenRequest* request) noexcept = 0;
  /* 20 */ virtual int32_t RetrievePost2(IDataBoundObject* object, const char16_t* url,
                                         const char16_t* body) noexcept = 0;
  /* 21 */ virtual int32_t RetrieveGet2(IDataBoundObject* object, const char16_t* url) noexcept = 0;
  /* 22 */ virtual int32_t SubmitObjectText(const WideString& url, const char16_t** out,
                                            IDataBoundObject* object) noexcept = 0;
  /* 23 */ virtual int32_t SubmitDataA(const WideString& url, const char16_t** out,
                                       IDataBoundObject* object, int32_t value1, int32_t value2,
                                       int32_t value3, int32_t value4, int32_t value5) noexcept = 0;
  /* 24 */ virtual int32_t SubmitDataD(const WideString& url, const char16_t** out,
                                       IDataBoundObject* object, int32_t value1, int32_t value2,
                                       int32_t value3, int32_t value4, int32_t value5,
                                       int32_t value6) noexcept = 0;
  /* 25 */ virtual int32_t SubmitDataC(const WideString& url, const char16_t** out,
                                       IDataBoundObject* object, int32_t value1, int32_t value2,
                                       int32_t value3) noexcept = 0;
  /* 26 */ virtual int32_t SubmitDataB(const WideString& url, const char16_t** out,
                                       IDataBoundObject* object, int32_t value1,
                                       int32_t value2) noexcept = 0;
  /* 27 */ virtual int32_t AuthorizedSendBytes(const char16_t* method, const char16_t* url,
                                               const uint8_t* bytes, uint32_t count,
                                               ITokenRequest* request) noexcept = 0;
  /* 28 */ virtual int32_t AuthorizedSendText(const char16_t* method, const char16_t* url,
                                              const char16_t* text, int32_t encoding,
                                              ITokenRequest* request) noexcept = 0;
  /* 29 */ virtual int32_t AuthorizedSendNoBody(const char16_t* method, const char16_t* url,
                                                ITokenRequest* request) noexcept = 0;
  /* 30 */ virtual int32_t SendRequestWithBody(const char16_t* method, const char16_t* url,
                                               const char16_t* body,
                                               const char16_t** out) noexcept = 0;
  /* 31 */ virtual int32_t SendRequestWithoutBody(const char16_t* method, const char16_t* url,
                                                  const char16_t** out) noexcept = 0;
  /* 32 */ virtual const WideString& GetResponseHeader(const WideString& name) noexcept = 0;
  /* 33 */ virtual const WideString& GetResponseHeaders() noexcept = 0;
  /* 34 */ virtual int32_t GetResponseStatusCode() noexcept = 0;
  /* 35 */ virtual const WideString& GetResponseStatusText() noexcept = 0;
  /* 36 */ virtual int32_t GetResponseBody(const uint8_t** bytes, uint32_t* length) noexcept = 0;
  /* 37 */ virtual int32_t GetResponseTextAs(const char16_t** out, int32_t encoding) noexcept = 0;
  /* 38 */ virtual int32_t GetResponseText(const char16_t** out) noexcept = 0;
  // The transport's minimum TLS version (TransportOptions.h), or the
  // client's own gzip output limit for the values of GzipOutputLimit.h.
  /* 39 */ virtual int32_t SetTransportOptionA(int32_t value) noexcept = 0;
  // The transport's time-out of an exchange, in seconds (TransportOptions.h).
  /* 40 */ virtual int32_t SetTransportOptionB(int32_t value) noexcept = 0;
  /* 41 */ virtual void Destroy() noexcept = 0;

 protected:
  ~IRestClient() = default;
};

}  // namespace RESTClient
