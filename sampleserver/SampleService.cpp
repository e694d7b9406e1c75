/*
 * Answers each request by matching its path against the routes in turn and handing it to that
 * route's function. The public entry point wraps this in a counter, the content coding and a catch
 * that turns exceptions into a 500. Both item routes work on one shared store, and the token route
 * fills the token store that the bearer check consults. The counters are atomics, so concurrent
 * requests can raise them without a lock.
 */
#include "SampleService.h"

#include <exception>

#include "BearerGate.h"
#include "ContentCoding.h"
#include "EchoRoute.h"
#include "HelloRoute.h"
#include "ItemRoutes.h"
#include "JsonReply.h"
#include "SeedItems.h"
#include "StatusRoute.h"
#include "TokenRoute.h"

namespace RESTClient::sampleserver {

namespace {

constexpr std::string_view kItemsPath = "/items";
constexpr std::string_view kProtectedItemsPath = "/protected/items";

// HEAD is routed like GET and gets the same response built.
bool IsRead(const Request& request) {
  return request.method == "GET" || request.method == "HEAD";
}

// Names the permitted methods twice: in the text for people and in the Allow header, which HTTP
// requires with a 405.
Response MethodNotAllowed(std::string_view allowed) {
  Response response = ErrorResponse(405, "method_not_allowed", "use " + std::string(allowed));
  response.setHeader("Allow", allowed);
  return response;
}

Response RouteList() {
  return JsonResponse(
      200, Json{{"server", "restclient-sample-server"},
                {"routes",
                 {"GET /items[?charset=UTF-8|ISO-8859-1|Shift_JIS|UTF-16]", "POST /items",
                  "GET /items/{id}", "PUT /items/{id}", "POST /items/{id}", "DELETE /items/{id}",
                  "POST /oauth/token", "GET|POST|PUT|DELETE /protected/items[/{id}] (Bearer)",
                  "GET /stats",
                  "GET /hello[?charset=UTF-8|ISO-8859-1|UTF-16|UTF-16LE|UTF-16BE][&declare=no]",
                  "ANY /echo", "ANY /status/{200..599}"}}});
}

Json StatsJson(const ServerStats& stats) {
  return Json{{"requests_served", stats.requestsServed},
              {"protected_requests", stats.protectedRequests},
              {"token_exchanges", stats.tokenExchanges},
              {"tokens_issued", stats.tokensIssued}};
}

}  // namespace

SampleService::SampleService(Settings settings, Clock clock)
    : settings_(std::move(settings)), items_(SeedItems()), tokens_(std::move(clock)) {}

// Counts before routing, so the numbers in a /stats answer include the request that asked for
// them. The content coding runs inside the try as well, so a failure there also ends in the 500,
// which itself is sent uncoded.
Response SampleService::answer(const Request& request) {
  ++requestsServed_;
  Response response;
  try {
    response = route(request);
    ApplyContentCoding(request, response);
  } catch (const std::exception&) {
    response = ErrorResponse(500, "server_error", "the server could not answer");
  }
  return response;
}

// The counters are read one after another, so under load the four values may belong to slightly
// different moments.
ServerStats SampleService::stats() const {
  return ServerStats{requestsServed_.load(), protectedRequests_.load(), tokenExchanges_.load(),
                     tokensIssued_.load()};
}

Response SampleService::route(const Request& request) {
  const std::string& path = request.path;
  if (path == "/") return IsRead(request) ? RouteList() : MethodNotAllowed("GET, HEAD");
  if (path == "/stats")
    return IsRead(request) ? JsonResponse(200, StatsJson(stats())) : MethodNotAllowed("GET, HEAD");
  if (path == "/hello")
    return IsRead(request) ? AnswerHello(request) : MethodNotAllowed("GET, HEAD");
  // No method check here or for the status paths: the request goes on whatever its method.
  if (path == "/echo") return AnswerEcho(request);
  if (IsStatusPath(path)) return AnswerStatus(request);
  if (path == kTokenPath) {
    ++tokenExchanges_;
    // Set by AnswerTokenRequest through a reference; it separates exchanges that gave out a token
    // from refused ones.
    bool issued = false;
    Response response = AnswerTokenRequest(request, settings_, tokens_, issued);
    if (issued) ++tokensIssued_;
    return response;
  }
  // The collection's path is passed along with the target, so one handler serves the open and the
  // protected route.
  if (const std::optional<ItemTarget> target = ParseItemPath(path, kItemsPath)) {
    return AnswerItems(request, kItemsPath, *target, items_);
  }
  if (const std::optional<ItemTarget> target = ParseItemPath(path, kProtectedItemsPath)) {
    ++protectedRequests_;
    // The bearer check must come before AnswerItems: a refusal returns here, before the request
    // can read or change an item.
    if (std::optional<Response> refusal = CheckBearer(request, tokens_)) return std::move(*refusal);
    return AnswerItems(request, kProtectedItemsPath, *target, items_);
  }
  return ErrorResponse(404, "not_found", "no such route; GET / lists them");
}

}  // namespace RESTClient::sampleserver
