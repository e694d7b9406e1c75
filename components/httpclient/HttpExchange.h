// The seam between the transport object (CHttpClient) and the library that
// speaks HTTP: CurlExchange.cpp implements it with libcurl (Linux),
// WinHttpExchange.cpp with WinHTTP (Windows, where the OAuth component's
// token requests go through it too).
//
// What every backend must do (CHttpClient relies on it):
// - send exactly the given method, URL and header lines, in order, plus
//   only what HTTP needs: Host (unless a "Host" line is given) and
//   Content-Length when `hasBody` (unless a "Content-Length" line is given);
//   a header with an empty value goes out as "Name:";
// - keep one connection alive from one exchange to the next where the
//   server allows it, unless `reuseConnections` is false: then every request
//   goes on a new connection that no other request uses, not even one of
//   another object;
// - verify the TLS peer and host name always;
// - follow redirects for http and https only, at most
//   kTransportMaxRedirects, as browsers do: POST becomes GET without body on
//   301, 302 and 303, any other method but HEAD on 303, else method and body
//   are repeated; the caller's credential lines (IsCredentialName of
//   CredentialNames.h) and Host go only to the origin of the first request
//   (RedirectChain); unless `followRedirects` is false: then a redirect is
//   the response;
// - end the whole exchange, redirects included, after `timeoutSeconds`;
//   give up connecting after `connectTimeoutSeconds` and a transfer that
//   stalls for `lowSpeedSeconds`;
// - read response heads with ResponseHead (its limits, status lines only
//   where a head can begin) and hand back the final response only: its
//   status, reason phrase, header fields as received and body bytes, and
//   never more body bytes than `responseLimit` (nor a larger block);
// - answer 1 or one of the values of TransportFailure.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ResponseBodyBuffer.h"

namespace RESTClient::transport {

// Header lines of a request: UTF-8 name and value, in the order they go out.
using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct ExchangeRequest {
  std::string method;  // an HTTP token
  std::string url;     // UTF-8, no control characters or spaces
  // Never changed once made (a new object stands for new lines), so that a
  // backend may keep what it derives from them while the pointer stays the
  // same. Null means no lines.
  std::shared_ptr<const HeaderLines> headers;
  bool hasBody = false;           // false: no body and no Content-Length
  const uint8_t* body = nullptr;  // `bodySize` bytes, never null when hasBody
  size_t bodySize = 0;
};

struct ExchangeOptions {
  int32_t tlsMinimum = 0;              // a kTlsMinimum* value (restclient/TlsMinimum.h)
  int32_t timeoutSeconds = 0;          // whole exchange; 0 = no limit
  uint32_t responseLimit = 0;          // largest body accepted, bytes
  int32_t connectTimeoutSeconds = 30;  // connecting alone
  int32_t lowSpeedSeconds = 60;        // stalled this long: fail; 0 = no check
  bool followRedirects = true;         // false: a redirect is the response
  bool reuseConnections = true;        // false: a connection of its own for each request
};

// One header field of a response as received (bytes, no line break).
struct ResponseField {
  std::string name;   // empty for a line without a colon
  std::string value;  // blanks around it dropped; the whole line when no colon
  bool hasColon = true;
};

struct ExchangeResponse {
  int32_t status = 0;
  std::string reason;  // the reason phrase of the final status line
  std::vector<ResponseField> fields;
  ResponseBody body;

  void Clear() noexcept {
    status = 0;
    reason.clear();
    fields.clear();
    body.clear();
  }
};

class HttpExchange {
 public:
  virtual ~HttpExchange() = default;
  // Performs one whole exchange. `response` is cleared first; it holds the
  // final response when the result is 1 and is left cleared otherwise.
  virtual int32_t Perform(const ExchangeRequest& request, const ExchangeOptions& options,
                          ExchangeResponse& response) noexcept = 0;
};

// The backend of this platform; null when it cannot be set up.
std::unique_ptr<HttpExchange> CreateHttpExchange() noexcept;

}  // namespace RESTClient::transport
