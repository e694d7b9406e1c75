// The transport object of tqhttpclient190: one per CreateHttpClient, with its
// request headers, its options and the last response. Behaviour, defaults
// and failure values are described in README.md beside this file; the
// failure values themselves are in TransportFailure.h.
//
// The HTTP exchange itself is behind HttpExchange (CurlExchange.cpp on
// Linux); the request headers are kept by RequestHeaders.
#pragma once

#include <memory>
#include <string>

#include "HttpExchange.h"
#include "TransportRequestHeaders.h"
#include "module/components/IHttpClient.h"

namespace RESTClient {

class CHttpClient final : public IHttpClient {
 public:
  // Null when the HTTP backend cannot be set up or memory is short.
  static CHttpClient* Create() noexcept;

  int32_t Reserved0() noexcept override { return -1; }
  int32_t SetOptionA(int32_t value) noexcept override;
  int32_t Reserved2() noexcept override { return -1; }
  int32_t SetOptionB(int32_t value) noexcept override;
  int32_t Reserved4() noexcept override { return -1; }
  int32_t Reserved5() noexcept override { return -1; }
  int32_t Reserved6() noexcept override { return -1; }
  int32_t Reserved7() noexcept override { return -1; }
  int32_t RemoveAllRequestHeaders() noexcept override;
  int32_t AddRequestHeader(const char16_t* name, const char16_t* value) noexcept override;
  int32_t FindRequestHeader(const char16_t* name, const char16_t** value) noexcept override;
  int32_t PutRequestHeaderBlock(const char16_t* block) noexcept override;
  int32_t GetRequestHeaderBlock(const char16_t** block) noexcept override;
  int32_t SendBytes(const char16_t* method, const char16_t* url, const uint8_t* bytes,
                    uint32_t count) noexcept override;
  int32_t SendText(const char16_t* method, const char16_t* url, const char16_t* text,
                   int32_t encoding) noexcept override;
  int32_t SendNoBody(const char16_t* method, const char16_t* url) noexcept override;
  int32_t Reserved16() noexcept override { return -1; }
  int32_t Reserved17() noexcept override { return -1; }
  int32_t Reserved18() noexcept override { return -1; }
  int32_t Reserved19() noexcept override { return -1; }
  int32_t FindResponseHeader(const char16_t* name, const char16_t** value) noexcept override;
  int32_t GetResponseHeaderBlock(const char16_t** block) noexcept override;
  int32_t GetResponseBytes(const uint8_t** bytes, uint32_t* count) noexcept override;
  int32_t Reserved23() noexcept override { return -1; }
  int32_t Reserved24() noexcept override { return -1; }
  int32_t Reserved25() noexcept override { return -1; }
  int32_t Reserved26() noexcept override { return -1; }
  int32_t GetStatusCode() noexcept override;
  int32_t GetStatusText(const char16_t** text) noexcept override;
  int32_t SetResponseLimit(uint32_t bytes) noexcept override;
  void DestroyClient() noexcept override;

 private:
  enum class Body { kNone, kGiven };

  explicit CHttpClient(std::unique_ptr<transport::HttpExchange> exchange) noexcept;
  ~CHttpClient();  // only through DestroyClient
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  int32_t Send(const char16_t* method, const char16_t* url, Body body, const uint8_t* bytes,
               size_t count);
  int32_t PrepareHeaderLines();
  void ForgetResponse() noexcept;
  void KeepResponse();

  std::unique_ptr<transport::HttpExchange> exchange_;
  transport::RequestHeaders requestHeaders_;
  // The request headers as they go out, our defaults included; made again
  // at the next send once `headerLinesStale_` says the headers changed.
  std::shared_ptr<const transport::HeaderLines> headerLines_;
  bool headerLinesStale_ = true;
  transport::ExchangeRequest request_;  // of the current send
  transport::ExchangeOptions options_;
  // The response as the backend gave it; header bytes are decoded by the
  // lookups that ask for them.
  transport::ExchangeResponse response_;
  std::u16string statusText_;
  std::u16string resultText_;  // what the last text lookup handed out
};

}  // namespace RESTClient
