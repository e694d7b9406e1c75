// The WinHTTP backend of HttpExchange (Windows). Only the WinHttp* files
// include WinHTTP.
//
// Every request of an exchange (the first and each redirect) is a request
// handle of its own on the object's session (WinHttpSession), so that
// WinHTTP keeps a connection alive from one request to the next. WinHTTP's
// own redirects, cookies and authentication are off: redirects are
// followed here (RedirectChain), so that this backend decides which request
// headers go to another origin. The head WinHTTP received is read again
// with ResponseHead, so that status lines, fields and head limits are the
// component's on every platform. Of the trace file's facts it tells the
// redirects (WinHTTP's proxy and TLS are the system's).
#pragma once

#include <cstdint>
#include <vector>

#include "ExchangeDeadline.h"
#include "HttpExchange.h"
#include "RedirectChain.h"
#include "WinHttpRequestLines.h"
#include "WinHttpSession.h"
#include "trace/TraceFacts.h"

namespace RESTClient::transport {

class WinHttpExchange final : public HttpExchange {
 public:
  // Takes the trace file that the environment names now.
  WinHttpExchange() noexcept : traceFile_(trace::TraceFile::FromEnvironment()) {}
  WinHttpExchange(const WinHttpExchange&) = delete;
  WinHttpExchange& operator=(const WinHttpExchange&) = delete;

  // False when WinHTTP cannot open a session.
  bool Open() noexcept { return session_.Open(); }

  int32_t Perform(const ExchangeRequest& request, const ExchangeOptions& options,
                  ExchangeResponse& response) noexcept override;

 private:
  // What a request that answered 1 leads to.
  struct HopOutcome {
    bool follow = false;   // a redirect to follow to `location`
    std::string location;  // absolute
  };

  int32_t Run(const ExchangeRequest& request, const ExchangeOptions& options,
              ExchangeResponse& response);
  int32_t PerformHop(const ExchangeRequest& request, const RedirectChain& chain,
                     const ExchangeOptions& options, const ExchangeDeadline& deadline,
                     ExchangeResponse& response, HopOutcome& outcome);

  trace::TraceFile traceFile_;  // each redirect followed is told to it
  WinHttpSession session_;
  WinHttpRequestLines lines_;
  std::vector<uint8_t> readBuffer_;  // body bytes on their way, kept from send to send
};

}  // namespace RESTClient::transport
