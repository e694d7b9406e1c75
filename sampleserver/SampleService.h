// The sample REST API behind any HTTP server: routes a request to the items
// collection, the token endpoint, the protected items, the statistics or
// the routes for trying a client out, and gzip-codes the answer for clients
// that take it. Safe to call from many threads at once.
//
//   GET /                  the list of routes
//   /items[/{id}]          the items collection (ItemRoutes.h)
//   POST /oauth/token      the token endpoint (TokenRoute.h)
//   /protected/items[/{id}] the same collection behind a bearer token (BearerGate.h)
//   GET /stats             requests served and token exchanges so far
//   GET /hello             a plain-text greeting in a charset of choice (HelloRoute.h)
//   /echo                  the request as received, in JSON (EchoRoute.h)
//   /status/{code}         an answer with the status asked for (StatusRoute.h)
#pragma once

#include <atomic>
#include <cstdint>

#include "Clock.h"
#include "HttpMessage.h"
#include "ItemStore.h"
#include "Settings.h"
#include "TokenStore.h"

namespace RESTClient::sampleserver {

struct ServerStats {
  uint64_t requestsServed = 0;     // every request, this one included
  uint64_t protectedRequests = 0;  // those to /protected/items, refused ones included
  uint64_t tokenExchanges = 0;     // those to the token endpoint, refused ones included
  uint64_t tokensIssued = 0;       // the exchanges that handed out a token
};

class SampleService {
 public:
  explicit SampleService(Settings settings, Clock clock = SteadyClock());

  Response answer(const Request& request);
  ServerStats stats() const;

 private:
  Response route(const Request& request);

  const Settings settings_;
  ItemStore items_;
  TokenStore tokens_;
  std::atomic<uint64_t> requestsServed_{0};
  std::atomic<uint64_t> protectedRequests_{0};
  std::atomic<uint64_t> tokenExchanges_{0};
  std::atomic<uint64_t> tokensIssued_{0};
};

}  // namespace RESTClient::sampleserver
