// The libcurl backend of HttpExchange (Linux). Only the Curl* files include
// libcurl.
#pragma once

#include <curl/curl.h>

#include <string>

#include "CurlHeaderList.h"
#include "HttpExchange.h"

namespace RESTClient::transport {

// The TransportFailure.h value for a libcurl result (1 for CURLE_OK).
int32_t MapCurlCode(CURLcode code) noexcept;

class CurlExchange final : public HttpExchange {
 public:
  // `handle` is a fresh easy handle; the exchange owns it from now on.
  explicit CurlExchange(CURL* handle) noexcept;
  ~CurlExchange() override;
  CurlExchange(const CurlExchange&) = delete;
  CurlExchange& operator=(const CurlExchange&) = delete;

  int32_t Perform(const ExchangeRequest& request, const ExchangeOptions& options,
                  ExchangeResponse& response) noexcept override;

  // What the callbacks of one transfer collect (public for the callbacks).
  struct Transfer {
    ExchangeResponse* response = nullptr;
    size_t limit = 0;
    bool inHeaders = false;  // between a status line and its empty line
    int status = 0;          // of the response being read
    bool sawLocation = false;
    // Redirects are followed here, not by libcurl: the body of a redirect
    // response is not kept (nor counted against the limit).
    bool manualRedirects = false;
    bool discardBody = false;
    bool tooLarge = false;
    bool outOfMemory = false;
  };

 private:
  // One request of an exchange: the first, or one after a redirect that
  // this backend follows itself.
  struct Hop {
    const std::string* url = nullptr;  // the request's, or a redirect's Location
    std::string method;
    bool hasBody = false;
    bool dropCredentials = false;  // another origin than the first request's
    long timeoutMilliseconds = 0;  // what is left of the time-out; 0 = no limit
  };

  int32_t Run(const ExchangeRequest& request, const ExchangeOptions& options,
              ExchangeResponse& response);
  int32_t PerformHop(const ExchangeRequest& request, const Hop& hop, const ExchangeOptions& options,
                     ExchangeResponse& response, long followRedirects);
  CURLcode SetFixedOptions() noexcept;
  CURLcode SetUp(const ExchangeRequest& request, const Hop& hop, const ExchangeOptions& options,
                 long followRedirects) noexcept;

  CURL* handle_;
  Transfer transfer_;
  CURLcode fixedOptions_ = CURLE_OK;  // of SetFixedOptions, once
  // What the handle holds of the options that are set only when they
  // change; -1 for unknown (never set, or the last setting failed).
  long followRedirects_ = -1;
  long tlsVersion_ = -1;
  curl_off_t maxFileSize_ = -1;
  bool bodySet_ = false;  // POSTFIELDS point at the bytes of the current send
  // The lines the handle points at (members end after the destructor's
  // curl_easy_cleanup).
  CurlHeaderList headerList_;
};

}  // namespace RESTClient::transport
