/*
 * Runs an HTTP exchange as a loop of single libcurl requests. Perform guards Run; Run calls
 * PerformHop for each request and lets the RedirectChain pick the next one; PerformHop prepares
 * the header list, has SetUp configure a new handle and runs it on the shared connections. During
 * the transfer the header and body callbacks work on one Transfer: the end of the final head
 * decides how body bytes are treated, and a callback that refuses data records the reason in
 * `stop` before it returns 0. A result of 1 means success, any other value is a transport failure.
 */
#include "CurlExchange.h"

#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include "AsciiText.h"
#include "CurlFailure.h"
#include "CurlOrigin.h"
#include "ExchangeDeadline.h"
#include "RedirectChain.h"
#include "ResponseBodyPlan.h"
#include "TransportGuard.h"
#include "curlsupport/CurlGlobalInit.h"
#include "curlsupport/CurlHandles.h"
#include "curlsupport/CurlTlsVersion.h"
#include "restclient/TransportFailure.h"
#include "restclient/TransportOptions.h"

namespace RESTClient::transport {

namespace {

// Each hop sets this on its own handle, so it binds redirect targets as well as the first URL.
constexpr const char* kAllowedProtocols = "http,https";

using curlsupport::EasyHandle;

// The final head has ended: decide about its body before it arrives.
// False when the transfer is to stop.
bool OnFinalHead(CurlExchange::Transfer& transfer) noexcept {
  switch (PlanBody(transfer.head, transfer.headRequest, transfer.followRedirects, transfer.limit)) {
    case BodyPlan::kFollow:
      transfer.follow = true;
      return true;
    // With neither `follow` nor `chunked` set, OnBodyBytes passes whatever arrives straight to
    // KeepBodyBytes, which enforces the limit.
    case BodyPlan::kNone:
    case BodyPlan::kUntilClose:
      return true;
    case BodyPlan::kChunked:
      transfer.chunked = true;
      return true;
    case BodyPlan::kTooLarge:
      transfer.stop = CurlExchange::Stop::kTooLarge;
      return false;
    // The dereference below relies on PlanBody answering kLength only for a head that has a
    // content length.
    case BodyPlan::kLength:
      // The announced length, and not a byte more, is all the room needed.
      if (!transfer.response.body.Reserve(static_cast<size_t>(*transfer.head.contentLength()))) {
        transfer.stop = CurlExchange::Stop::kOutOfMemory;
        return false;
      }
      return true;
  }
  return false;
}

// Called by libcurl once per header line of every response it reads,
// status lines included, and for trailers after a chunked body.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* userData) noexcept {
  auto& transfer = *static_cast<CurlExchange::Transfer*>(userData);
  const size_t total = size * count;
  // Read before OnLine, because that call may complete the head. Only the change from false to
  // true plans the body, so trailer lines that arrive later do not plan it again.
  const bool wasComplete = transfer.head.finalHeadComplete();
  ResponseHead::Verdict verdict;
  // An exception must not pass through libcurl's C code, and this function is noexcept, so
  // whatever OnLine throws becomes a stop reason.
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
  // The signature is the sink that ChunkedBody::Feed calls, so plain and decoded chunked bodies
  // meet the same limit here.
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
  // Tested before `chunked`, which stays false for a redirect to follow: its bytes are counted as
  // received, chunk framing included.
  if (transfer.follow) {
    // Drained, not kept, so that the connection can serve the next request;
    // past the drain limit the connection is given up instead.
    transfer.drained += total;
    // With a drain limit of 1000 and 900 bytes drained, a block of 200 makes 1100 and stops the
    // transfer; a block of 100 would still pass.
    if (transfer.drained <= transfer.drainLimit) return total;
    transfer.stop = CurlExchange::Stop::kRedirectRead;
    return 0;
  }
  if (!transfer.chunked) return KeepBodyBytes(&transfer, bytes, total) ? total : 0;
  switch (transfer.chunks.Feed(bytes, total, &KeepBodyBytes, &transfer)) {
    // Both results accept the whole block; whether the last chunk ever came is checked in
    // PerformHop through chunks.done().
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

bool IsPlainHttpUrl(std::string_view url) noexcept {
  constexpr std::string_view kScheme = "http://";
  return url.size() >= kScheme.size() &&
         EqualsIgnoringAsciiCase(url.substr(0, kScheme.size()), kScheme);
}

// What the stop of a callback answers; 1 for a redirect read far enough.
int32_t ResultOfStop(CurlExchange::Stop stop) noexcept {
  switch (stop) {
    case CurlExchange::Stop::kNone:
    // Counts as success because draining starts only after the final head is complete, so the
    // status and Location are already there.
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

// libcurl keeps the pointers to the error buffer, the transfer, the header list and the body
// bytes, so all of them must stay valid until the transfer ends. The header list must be prepared
// before this call.
CURLcode CurlExchange::SetUp(CURL* h, const ExchangeRequest& request, const Hop& hop,
                             const ExchangeOptions& options, Transfer& transfer,
                             char* errorText) noexcept {
  CURLcode rc = CURLE_OK;
  // Keeps the first failure: later options are still set, but their results cannot hide it, and
  // PerformHop then does not start the transfer.
  auto set = [&rc](CURLcode result) {
    if (rc == CURLE_OK) rc = result;
  };
  set(connections_.Attach(h, IsPlainHttpUrl(hop.chain.url())));
  set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText));
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(h, CURLOPT_SSLVERSION, curlsupport::CurlSslVersion(options.tlsMinimum)));
  set(curlsupport::ApplyCaLocations(h, caLocations_));
  set(trace_.Attach(h));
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
  // Both options are needed: the first keeps this request off an existing connection, the second
  // keeps later requests off this one.
  if (!options.reuseConnections) {
    set(curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L));
    set(curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L));
  }
  set(curl_easy_setopt(h, CURLOPT_URL, hop.chain.url().c_str()));
  set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList_.get()));

  // HEAD comes first, so it never sends a body even if the chain has one. NOBODY also tells
  // libcurl to expect none; a custom method name alone would leave it waiting for the announced
  // bytes.
  if (hop.chain.method() == "HEAD") {
    set(curl_easy_setopt(h, CURLOPT_NOBODY, 1L));
  } else if (hop.chain.hasBody()) {
    static const char kNoBytes[1] = {0};
    // An empty body still needs a non-null pointer, as libcurl would otherwise turn to its read
    // callback for data. The explicit size below lets a body contain NUL bytes.
    const char* bytes =
        request.bodySize == 0 ? kNoBytes : reinterpret_cast<const char*>(request.body);
    // Setting POSTFIELDS makes any request a POST; for a method such as PUT, CUSTOMREQUEST
    // replaces just the method word.
    if (hop.chain.method() == "POST") {
      set(curl_easy_setopt(h, CURLOPT_POST, 1L));
    } else {
      set(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, hop.chain.method().c_str()));
    }
    set(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.bodySize)));
    set(curl_easy_setopt(h, CURLOPT_POSTFIELDS, bytes));
  } else if (hop.chain.method() != "GET") {
    set(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, hop.chain.method().c_str()));
  }
  return rc;
}

int32_t CurlExchange::PerformHop(const ExchangeRequest& request, const Hop& hop,
                                 const ExchangeOptions& options, ExchangeResponse& response,
                                 HopOutcome& outcome) {
  // Run passes the same object for each hop; a `follow` left from the last redirect would make it
  // follow a final response.
  outcome = HopOutcome{};
  // Checked on each hop, so a redirect to such a host fails without a name lookup too.
  if (IsInvalidDomain(hop.chain.url())) return kTransportDnsFailed;
  const bool withBody = hop.chain.hasBody() && hop.chain.method() != "HEAD";
  // The previous hop's handle is gone by now, so its list may be replaced.
  if (!headerList_.Prepare(request.headers, hop.chain.dropCredentials(), withBody)) {
    return kTransportOutOfMemory;
  }
  connections_.DropSpoiledConnections();
  // All hops share this object; what a redirect left in it must go before the next head is read.
  response.Clear();

  const EasyHandle handle(curl_easy_init());
  if (handle == nullptr) return kTransportOutOfMemory;

  Transfer transfer(response, DefaultHeadLimits());
  transfer.limit = options.responseLimit;
  transfer.drainLimit = RedirectDrainLimit(options.responseLimit);
  transfer.headRequest = hop.chain.method() == "HEAD";
  transfer.followRedirects = options.followRedirects;
  char errorText[CURL_ERROR_SIZE] = {0};
  CURLcode rc = SetUp(handle.get(), request, hop, options, transfer, errorText);
  if (rc == CURLE_OK) rc = connections_.Perform(handle.get());

  int32_t result;
  // Comes before `rc`, because a callback that returned 0 shows up there only as a write error,
  // whatever the reason.
  if (transfer.stop != Stop::kNone) {
    result = ResultOfStop(transfer.stop);
  } else if (rc == CURLE_OK && (!transfer.head.finalHeadComplete() ||
                                (transfer.chunked && !transfer.chunks.done()))) {
    // An answer that never ended its head, or chunks that libcurl took
    // for whole and ChunkedBody did not.
    result = kTransportMalformedResponse;
  } else {
    // Tells apart failures with the same code: an unsupported protocol with 0 bytes sent is a bad
    // URL, after a sent request it is a malformed response.
    long requestSize = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_REQUEST_SIZE, &requestSize);
    CurlTransferState state;
    state.errorText = errorText;
    state.requestSent = requestSize > 0;
    state.finalHeadComplete = transfer.head.finalHeadComplete();
    result = TransportResultOf(rc, state);
    if (result == kTransportTlsFailed && errorText[0] != '\0') {
      traceFile_.Append(trace::kTlsFailedFact, errorText);
    }
  }
  if (result != 1) return result;
  response.status = transfer.head.status();
  if (transfer.follow) {
    // A Location that names no URL is a malformed one.
    if (!ResolveLocation(hop.chain.url(), transfer.head.location(), outcome.location)) {
      return kTransportBadUrl;
    }
    // Set only after the Location has resolved, so Run always has an absolute URL to follow.
    outcome.follow = true;
    response.body.clear();
  }
  return 1;
}

// The loop ends on a failure, on a response that is not to be followed, or when the chain refuses
// another redirect.
int32_t CurlExchange::Run(const ExchangeRequest& request, const ExchangeOptions& options,
                          ExchangeResponse& response) {
  RedirectChain chain(request, &ParseOrigin);
  // The time-out covers the whole exchange, every redirect included.
  const ExchangeDeadline deadline(options.timeoutSeconds);
  HopOutcome outcome;
  for (;;) {
    Hop hop{chain};
    if (deadline.limited()) {
      const int64_t left = deadline.LeftMilliseconds();
      // Must return here: a time-out of 0 would mean no limit to libcurl.
      if (left <= 0) return kTransportTimedOut;
      // With a 30 second limit and 12 seconds used, the next hop gets 18000. Where long has 32
      // bits, 3000000 seconds would overflow it and are capped at 2147483647 milliseconds.
      hop.timeoutMilliseconds = left > std::numeric_limits<long>::max()
                                    ? std::numeric_limits<long>::max()
                                    : static_cast<long>(left);
    }
    const int32_t result = PerformHop(request, hop, options, response, outcome);
    if (result != 1 || !outcome.follow) return result;
    // The status matters here because it decides whether method and body are repeated.
    const int32_t followed = chain.Follow(response.status, std::move(outcome.location));
    if (followed != 1) return followed;
    traceFile_.AppendRedirect(response.status, chain.url());
  }
}

int32_t CurlExchange::Perform(const ExchangeRequest& request, const ExchangeOptions& options,
                              ExchangeResponse& response) noexcept {
  // Run can throw std::bad_alloc, for instance from ResolveLocation, while this method is
  // noexcept.
  const int32_t result =
      transport::Guarded([&]() -> int32_t { return Run(request, options, response); });
  // Drops the head and body that a failed transfer or an unfollowed redirect left behind.
  if (result != 1) response.Clear();
  return result;
}

bool CurlExchange::ReadCaLocations() noexcept {
  return transport::Guarded([&]() -> int32_t {
           caLocations_ = curlsupport::ReadCaLocations();
           return 1;
         }) == 1;
}

std::unique_ptr<HttpExchange> CreateHttpExchange() noexcept {
  // Comes before the constructor, whose connections already need libcurl.
  if (curlsupport::CurlGlobalInitOnce() != CURLE_OK) return nullptr;
  auto* exchange = new (std::nothrow) CurlExchange();
  if (exchange == nullptr) return nullptr;
  // Owned before the checks, so that a failed one frees the object; the raw pointer stays for
  // methods that HttpExchange lacks.
  std::unique_ptr<HttpExchange> owned(exchange);
  if (!exchange->usable() || !exchange->ReadCaLocations()) return nullptr;
  return owned;
}

}  // namespace RESTClient::transport
