// The server side of the thread tests, on the loopback server: a token
// endpoint (client credentials, a new token for each exchange) and the
// resources the clients use, answering every thread at once:
//   POST /token      {"access_token":"tok-N","token_type":"Bearer","expires_in":3600}
//   GET  /items      two rows of JSON for the bearer of any token it issued, else 401
//   POST /echo       the request body back, in the request's Content-Type
//   GET  /greeting   "Gr\u00fc\u00dfe" in ISO-8859-1, gzip-coded
#pragma once

#include <mutex>
#include <set>
#include <string>

#include "support/LoopbackServer.h"

namespace RESTClient::test {

inline constexpr char kItemsJson[] = R"([{"id":1,"name":"desk"},{"id":2,"name":"lamp"}])";

class ResourceAndTokenServer {
 public:
  ResourceAndTokenServer();

  std::string url(std::string_view path) const { return server_.url(path); }
  int tokenExchanges() const;
  // Requests refused for an unknown token.
  int refusals() const;

 private:
  ScriptedResponse Answer(const RecordedRequest& request);

  mutable std::mutex mutex_;
  int exchanges_ = 0;
  int refusals_ = 0;
  std::set<std::string> issued_;
  std::string greeting_;   // gzip bytes
  LoopbackServer server_;  // last: it stops before the members it uses go
};

}  // namespace RESTClient::test
