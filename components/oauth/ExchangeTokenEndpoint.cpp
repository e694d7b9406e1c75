// TokenEndpoint.h on the transport's HTTP exchange (the Windows build, where
// the exchange is WinHTTP): one exchange object per token request, so no
// connection, cookie or credential outlives it; redirects are handed back
// as the answer, never followed.
#include <memory>
#include <new>

#include "OAuthGuard.h"
#include "TokenEndpoint.h"
#include "httpclient/HttpExchange.h"
#include "restclient/OAuthFailure.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::oauth {

namespace {

int32_t OAuthValueOf(int32_t transportResult) noexcept {
  switch (transportResult) {
    case 1:
      return 1;
    case kTransportDnsFailed:
      return kOAuthDnsFailed;
    case kTransportConnectFailed:
      return kOAuthConnectFailed;
    case kTransportTlsFailed:
      return kOAuthTlsFailed;
    case kTransportTimedOut:
    case kTransportStalled:
      return kOAuthTimedOut;
    case kTransportTooLarge:
      return kOAuthAnswerTooLarge;
    case kTransportBadUrl:
      return kOAuthBadTokenLocation;
    case kTransportOutOfMemory:
      return kOAuthOutOfMemory;
    case kTransportConnectionLost:
      return kOAuthConnectionLost;
    default:
      return kOAuthTransportFailed;
  }
}

}  // namespace

int32_t PostToTokenEndpoint(const EndpointRequest& request, EndpointAnswer& answer) noexcept {
  answer.status = 0;
  answer.body.clear();
  const std::unique_ptr<transport::HttpExchange> exchange = transport::CreateHttpExchange();
  if (!exchange) return kOAuthFailed;

  transport::ExchangeRequest post;
  const bool built = GuardedOr(false, [&] {
    auto lines = std::make_shared<transport::HeaderLines>();
    lines->reserve(request.headers.size());
    for (const NamedText& header : request.headers) lines->emplace_back(header.name, header.value);
    post.method = "POST";
    post.url = request.url;
    post.headers = std::move(lines);
    return true;
  });
  if (!built) return kOAuthOutOfMemory;
  post.hasBody = true;
  post.body = reinterpret_cast<const uint8_t*>(request.body.data());
  post.bodySize = request.body.size();

  transport::ExchangeOptions options;
  options.tlsMinimum = request.secureProtocol;  // the same values (ITokenRequest.h)
  options.timeoutSeconds = request.timeoutSeconds;
  options.responseLimit = kOAuthAnswerLimit;
  options.connectTimeoutSeconds = request.connectTimeoutSeconds;
  options.followRedirects = false;
  // A connection of its own, closed after the request: WinHTTP under Wine
  // keeps the idle connections of every session of the process in one pool,
  // where the next token request would find this one.
  options.reuseConnections = false;
  // The time-out alone bounds a token exchange, as on Linux.
  options.lowSpeedSeconds = 0;

  transport::ExchangeResponse response;
  const int32_t result = OAuthValueOf(exchange->Perform(post, options, response));
  if (result != 1) return result;
  const bool copied = GuardedOr(false, [&] {
    answer.body.assign(reinterpret_cast<const char*>(response.body.data()), response.body.size());
    return true;
  });
  if (!copied) return kOAuthOutOfMemory;
  answer.status = response.status;
  return 1;
}

}  // namespace RESTClient::oauth
