#include "CurlExchange.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include "AsciiText.h"
#include "CurlFailure.h"
#include "CurlOrigin.h"
#include "TransportGuard.h"
#include "curlsupport/CurlGlobalInit.h"
#include "curlsupport/CurlHandles.h"
#include "curlsupport/CurlTlsVersion.h"
#include "http/HttpStatus.h"
#include "restclient/TransportFailure.h"
#include "restclient/TransportOptions.h"

namespace RESTClient::transport {

namespace {

constexpr const char* kAllowedProtocols = "http,https";

// The body of a redirect that is followed is drained up to the response
// limit, or up to this much when the limit is lower.
constexpr size_t kRedirectDrainBytes = size_t{1024} * 1024;

using curlsupport::EasyHandle;

// The redirects that are followed (when a Location is given).
bool IsFollowedRedirect(int32_t status) noexcept {
  return status == http::kMovedPermanently || status == http::kFound || status == http::kSeeOther ||
         status == http::kTemporaryRedirect || status == http::kPermanentRedirect;
}

// Statuses whose responses have no body, whatever their Content-Length says.
bool HasNoBody(int32_t status) noexcept {
  return status == http::kNoContent || status == http::kNotModified;
}

// The final head has ended: decide about its body before it arrives.
// False when the transfer is to stop.
bool OnFinalHead(CurlExchange::Transfer& transfer) noexcept {
  const int32_t status = transfer.head.status();
  if (IsFollowedRedirect(status) && transfer.head.hasLocation()) {
    transfer.follow = true;
    return true;
  }
  if (transfer.headRequest || HasNoBody(status)) return true;
  if (transfer.head.chunked()) {
    transfer.chunked = true;
    return true;
  }
  const std::optional<uint64_t> length = transfer.head.contentLength();
  if (!length) return true;
  if (*length > transfer.limit) {
    transfer.stop = CurlExchange::Stop::kTooLarge;
    return false;
  }
  // The announced length, and not a byte more, is all the room needed.
  if (!transfer.response.body.Reserve(static_cast<size_t>(*length))) {
    transfer.stop = CurlExchange::Stop::kOutOfMemory;
    return false;
  }
  return true;
}

// Called by libcurl once per header line of every response it reads,
// status lines included, and for trailers after a chunked body.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* userData) noexcept {
  auto& transfer = *static_cast<CurlExchange::Transfer*>(userData);
  const size_t total = size * count;
  const bool wasComplete = transfer.head.finalHeadComplete();
  ResponseHead::Verdict verdict;
  try {
    verdict = transfer.head.OnLine(std::string_view(data, total));
  } catch (...) {
    transfer.stop = CurlExchange::Stop::kOutOfMemory;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  switch (verdict) {
    case ResponseHead::Verdict::kContinue:
      break;
    case ResponseHead::Verdict::kMalformed:
      transfer.stop = CurlExchange::Stop::kMalformed;
      return 0;
    case ResponseHead::Verdict::kTooLarge:
      transfer.stop = CurlExchange::Stop::kHeadTooLarge;
      return 0;
  }
  if (!wasComplete && transfer.head.finalHeadComplete() && !OnFinalHead(transfer)) return 0;
  return total;
}

// Keeps body bytes, up to the limit; false when the transfer is to stop.
bool KeepBodyBytes(void* context, const uint8_t* data, size_t size) noexcept {
  auto& transfer = *static_cast<CurlExchange::Transfer*>(context);
  switch (transfer.response.body.Add(data, size, transfer.limit)) {
    case ResponseBody::Append::kDone:
      return true;
    case ResponseBody::Append::kOverLimit:
      transfer.stop = CurlExchange::Stop::kTooLarge;
      return false;
    case ResponseBody::Append::kOutOfMemory:
      transfer.stop = CurlExchange::Stop::kOutOfMemory;
      return false;
  }
  return false;
}

size_t OnBodyBytes(char* data, size_t size, size_t count, void* userData) noexcept {
  auto& transfer = *static_cast<CurlExchange::Transfer*>(userData);
  const size_t total = size * count;
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  if (transfer.follow) {
    // Drained, not kept, so that the connection can serve the next request;
    // past the drain limit the connection is given up instead.
    transfer.drained += total;
    if (transfer.drained <= transfer.drainLimit) return total;
    transfer.stop = CurlExchange::Stop::kRedirectRead;
    return 0;
  }
  if (!transfer.chunked) return KeepBodyBytes(&transfer, bytes, total) ? total : 0;
  switch (transfer.chunks.Feed(bytes, total, &KeepBodyBytes, &transfer)) {
    case ChunkedBody::Result::kContinue:
    case ChunkedBody::Result::kDone:
      return total;
    case ChunkedBody::Result::kMalformed:
      transfer.stop = CurlExchange::Stop::kMalformed;
      return 0;
    case ChunkedBody::Result::kTrailersTooLarge:
      transfer.stop = CurlExchange::Stop::kHeadTooLarge;
      return 0;
    case ChunkedBody::Result::kSinkRefused:
      return 0;  // KeepBodyBytes said why
  }
  return 0;
}

// Whether a URL as libcurl's URL parser writes it (scheme in lower case)
// is an http or https one.
bool NamesHttpOrHttps(std::string_view url) noexcept {
  return url.substr(0, 7) == "http://" || url.substr(0, 8) == "https://";
}

bool IsPlainHttpUrl(std::string_view url) noexcept {
  constexpr std::string_view kScheme = "http://";
  return url.size() >= kScheme.size() &&
         EqualsIgnoringAsciiCase(url.substr(0, kScheme.size()), kScheme);
}

// What is left of a time-out of `seconds` after `spentMilliseconds`, for
// CURLOPT_TIMEOUT_MS (0 stays "no limit"; at most LONG_MAX).
long TimeoutMilliseconds(int32_t seconds, int64_t spentMilliseconds) noexcept {
  if (seconds <= 0) return 0;
  const int64_t left = static_cast<int64_t>(seconds) * 1000 - spentMilliseconds;
  if (left <= 0) return -1;
  return left > std::numeric_limits<long>::max() ? std::numeric_limits<long>::max()
                                                 : static_cast<long>(left);
}

// The method of the request after a redirect, as browsers do it: POST
// becomes GET on 301, 302 and 303, every other method but HEAD on 303.
bool BecomesGet(int32_t status, const std::string& method) noexcept {
  if (status == http::kSeeOther) return method != "HEAD";
  return (status == http::kMovedPermanently || status == http::kFound) && method == "POST";
}

// What the stop of a callback answers; 1 for a redirect read far enough.
int32_t ResultOfStop(CurlExchange::Stop stop) noexcept {
  switch (stop) {
    case CurlExchange::Stop::kNone:
    case CurlExchange::Stop::kRedirectRead:
      return 1;
    case CurlExchange::Stop::kMalformed:
      return kTransportMalformedResponse;
    case CurlExchange::Stop::kHeadTooLarge:
      return kTransportResponseHeadTooLarge;
    case CurlExchange::Stop::kTooLarge:
      return kTransportTooLarge;
    case CurlExchange::Stop::kOutOfMemory:
      return kTransportOutOfMemory;
  }
  return kTransportFailed;
}

}  // namespace

CURLcode CurlExchange::SetUp(CURL* h, const ExchangeRequest& request, const Hop& hop,
                             const ExchangeOptions& options, Transfer& transfer,
                             char* errorText) noexcept {
  CURLcode rc = CURLE_OK;
  auto set = [&rc](CURLcode result) {
    if (rc == CURLE_OK) rc = result;
  };
  set(connections_.Attach(h, IsPlainHttpUrl(*hop.url)));
  set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText));
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(h, CURLOPT_SSLVERSION, curlsupport::CurlSslVersion(options.tlsMinimum)));
  // Chunked bodies come as they are sent, for ChunkedBody.
  set(curl_easy_setopt(h, CURLOPT_HTTP_TRANSFER_DECODING, 0L));
  // A proxy's answer to CONNECT is no response of ours.
  set(curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L));
  set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeaderLine));
  set(curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer));
  set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBodyBytes));
  set(curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer));
  set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT,
                       static_cast<long>(options.connectTimeoutSeconds)));
  set(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, hop.timeoutMilliseconds));
  if (options.lowSpeedSeconds > 0) {
    set(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT,
                         static_cast<long>(kTransportLowSpeedBytesPerSecond)));
    set(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedSeconds)));
  }
  set(curl_easy_setopt(h, CURLOPT_URL, hop.url->c_str()));
  set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList_.get()));

  if (hop.method == "HEAD") {
    set(curl_easy_setopt(h, CURLOPT_NOBODY, 1L));
  } else if (hop.hasBody) {
    static const char kNoBytes[1] = {0};
    const char* bytes =
        request.bodySize == 0 ? kNoBytes : reinterpret_cast<const char*>(request.body);
    if (hop.method == "POST") {
      set(curl_easy_setopt(h, CURLOPT_POST, 1L));
    } else {
      set(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, hop.method.c_str()));
    }
    set(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.bodySize)));
    set(curl_easy_setopt(h, CURLOPT_POSTFIELDS, bytes));
  } else if (hop.method != "GET") {
    set(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, hop.method.c_str()));
  }
  return rc;
}

int32_t CurlExchange::PerformHop(const ExchangeRequest& request, const Hop& hop,
                                 const ExchangeOptions& options, ExchangeResponse& response,
                                 HopOutcome& outcome) {
  outcome = HopOutcome{};
  if (IsInvalidDomain(*hop.url)) return kTransportDnsFailed;
  const bool withBody = hop.hasBody && hop.method != "HEAD";
  if (!headerList_.Prepare(request.headers, hop.dropCredentials, withBody)) {
    return kTransportOutOfMemory;
  }
  connections_.DropSpoiledConnections();
  response.Clear();

  const EasyHandle handle(curl_easy_init());
  if (handle == nullptr) return kTransportOutOfMemory;

  Transfer transfer(response, DefaultHeadLimits());
  transfer.limit = options.responseLimit;
  transfer.drainLimit = std::max<size_t>(options.responseLimit, kRedirectDrainBytes);
  transfer.headRequest = hop.method == "HEAD";
  char errorText[CURL_ERROR_SIZE] = {0};
  CURLcode rc = SetUp(handle.get(), request, hop, options, transfer, errorText);
  if (rc == CURLE_OK) rc = connections_.Perform(handle.get());

  int32_t result;
  if (transfer.stop != Stop::kNone) {
    result = ResultOfStop(transfer.stop);
  } else if (rc == CURLE_OK && (!transfer.head.finalHeadComplete() ||
                                (transfer.chunked && !transfer.chunks.done()))) {
    // An answer that never ended its head, or chunks that libcurl took
    // for whole and ChunkedBody did not.
    result = kTransportMalformedResponse;
  } else {
    long requestSize = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_REQUEST_SIZE, &requestSize);
    CurlTransferState state;
    state.errorText = errorText;
    state.requestSent = requestSize > 0;
    state.finalHeadComplete = transfer.head.finalHeadComplete();
    result = TransportResultOf(rc, state);
  }
  if (result != 1) return result;
  response.status = transfer.head.status();
  if (transfer.follow) {
    // A Location that names no URL is a malformed one.
    if (!ResolveLocation(*hop.url, transfer.head.location(), outcome.location)) {
      return kTransportBadUrl;
    }
    outcome.follow = true;
    response.body.clear();
  }
  return 1;
}

int32_t CurlExchange::Run(const ExchangeRequest& request, const ExchangeOptions& options,
                          ExchangeResponse& response) {
  Hop hop;
  hop.url = &request.url;
  hop.method = request.method;
  hop.hasBody = request.hasBody;
  // The first request's origin, parsed once a redirect needs it.
  Origin first;
  bool firstParsed = false;
  std::string redirectUrl;  // where the hops after the first go
  HopOutcome outcome;
  // The time-out covers the whole exchange, every redirect included.
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  for (int32_t redirects = 0;; ++redirects) {
    if (options.timeoutSeconds > 0) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      hop.timeoutMilliseconds = TimeoutMilliseconds(options.timeoutSeconds, spent.count());
      if (hop.timeoutMilliseconds <= 0) return kTransportTimedOut;
    }
    const int32_t result = PerformHop(request, hop, options, response, outcome);
    if (result != 1 || !outcome.follow) return result;
    if (redirects == kTransportMaxRedirects) return kTransportTooManyRedirects;
    if (!NamesHttpOrHttps(outcome.location)) return kTransportRedirectRefused;
    Origin next;
    if (!ParseOrigin(outcome.location, next)) return kTransportBadUrl;
    if (redirects == 0) firstParsed = ParseOrigin(request.url, first);
    hop.dropCredentials = !firstParsed || !SameOrigin(first, next);
    redirectUrl = std::move(outcome.location);
    hop.url = &redirectUrl;
    if (BecomesGet(response.status, hop.method)) {
      hop.method = "GET";
      hop.hasBody = false;
    }
  }
}

int32_t CurlExchange::Perform(const ExchangeRequest& request, const ExchangeOptions& options,
                              ExchangeResponse& response) noexcept {
  const int32_t result =
      transport::Guarded([&]() -> int32_t { return Run(request, options, response); });
  if (result != 1) response.Clear();
  return result;
}

std::unique_ptr<HttpExchange> CreateHttpExchange() noexcept {
  if (curlsupport::CurlGlobalInitOnce() != CURLE_OK) return nullptr;
  auto* exchange = new (std::nothrow) CurlExchange();
  if (exchange == nullptr) return nullptr;
  std::unique_ptr<HttpExchange> owned(exchange);
  if (!exchange->usable()) return nullptr;
  return owned;
}

}  // namespace RESTClient::transport
