// The libcurl backend of HttpExchange (Linux). Only the Curl* files include
// libcurl.
//
// Every request of an exchange (the first and each redirect) runs on a
// fresh easy handle; the handles of one object share their connections
// (CurlConnections), so a connection is still kept alive from one request
// to the next. Redirects are followed here,
// not by libcurl, for every method: this backend decides which request
// headers go to another origin, and the body of a redirect is drained, not
// kept.
#pragma once

#include <curl/curl.h>

#include <string>

#include "ChunkedBody.h"
#include "CurlConnections.h"
#include "CurlHeaderList.h"
#include "HttpExchange.h"
#include "RedirectChain.h"
#include "ResponseHead.h"
#include "curlsupport/CurlCaLocations.h"
#include "curlsupport/CurlTrace.h"
#include "trace/TraceFacts.h"

namespace RESTClient::transport {

class CurlExchange final : public HttpExchange {
 public:
  // Takes the trace file that the environment names now.
  CurlExchange() noexcept : traceFile_(trace::TraceFile::FromEnvironment()), trace_(traceFile_) {}
  CurlExchange(const CurlExchange&) = delete;
  CurlExchange& operator=(const CurlExchange&) = delete;

  // False when libcurl could not make what the requests share.
  bool usable() const noexcept { return connections_.usable(); }

  // Takes the CA locations that the environment names now (SSL_CERT_FILE,
  // SSL_CERT_DIR) for every request of the object; false without memory.
  bool ReadCaLocations() noexcept;

  int32_t Perform(const ExchangeRequest& request, const ExchangeOptions& options,
                  ExchangeResponse& response) noexcept override;

  // Why a callback ended a transfer early.
  enum class Stop {
    kNone,
    kMalformed,     // the head breaks HTTP (ResponseHead)
    kHeadTooLarge,  // the head is over its limits (ResponseHead)
    kTooLarge,      // the body is (or announces to be) over the response limit
    kOutOfMemory,
    kRedirectRead,  // a redirect to follow: enough of its body was drained
  };

  // What the callbacks of one request collect (public for the callbacks).
  struct Transfer {
    Transfer(ExchangeResponse& into, const HeadLimits& limits) noexcept
        : response(into), head(into, limits), chunks(limits.maxHeadBytes) {}

    ExchangeResponse& response;
    ResponseHead head;
    // libcurl hands over a chunked body as it came (HTTP_TRANSFER_DECODING
    // off): its own trailer handling fails on lines that are no fields.
    ChunkedBody chunks;
    bool chunked = false;
    size_t limit = 0;          // of the body kept
    size_t drainLimit = 0;     // of a redirect's body drained
    bool headRequest = false;  // a HEAD: no body to expect
    bool followRedirects = true;
    bool follow = false;  // the final head is a redirect to follow: its body is drained
    size_t drained = 0;
    Stop stop = Stop::kNone;
  };

 private:
  // One request of an exchange: the first, or one after a redirect.
  struct Hop {
    const RedirectChain& chain;    // where and what to send
    long timeoutMilliseconds = 0;  // what is left of the time-out; 0 = no limit
  };

  // What a hop that answered 1 leads to.
  struct HopOutcome {
    bool follow = false;   // a redirect to follow to `location`
    std::string location;  // absolute, as libcurl resolved it
  };

  int32_t Run(const ExchangeRequest& request, const ExchangeOptions& options,
              ExchangeResponse& response);
  int32_t PerformHop(const ExchangeRequest& request, const Hop& hop, const ExchangeOptions& options,
                     ExchangeResponse& response, HopOutcome& outcome);
  CURLcode SetUp(CURL* handle, const ExchangeRequest& request, const Hop& hop,
                 const ExchangeOptions& options, Transfer& transfer, char* errorText) noexcept;

  // Declared before the connections, whose TLS connections report to it.
  trace::TraceFile traceFile_;
  curlsupport::CurlTrace trace_;
  curlsupport::CaLocations caLocations_;
  // Declared before the rest so that it ends after everything that used it.
  CurlConnections connections_;
  // The lines the handle of the current hop points at, kept from send to
  // send while they stay the same.
  CurlHeaderList headerList_;
};

}  // namespace RESTClient::transport
