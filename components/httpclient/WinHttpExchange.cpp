#include "WinHttpExchange.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <new>
#include <string>

#include "ResponseBodyPlan.h"
#include "ResponseHead.h"
#include "TransportGuard.h"
#include "UrlReference.h"
#include "WinHttpRequest.h"
#include "WinHttpResponseHead.h"
#include "restclient/TransportFailure.h"
#include "restclient/TransportOptions.h"

namespace RESTClient::transport {

namespace {

constexpr size_t kReadBufferBytes = size_t{64} * 1024;

int ClampedMilliseconds(int64_t milliseconds) noexcept {
  return milliseconds > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(milliseconds);
}

// The time-outs of a request that starts now: connecting within its own
// limit, each wait for bytes within the low-speed time, and neither past
// what is left of the exchange (`left`, or -1 for no limit).
WinHttpTimeouts TimeoutsFor(const ExchangeOptions& options, int64_t left) noexcept {
  WinHttpTimeouts timeouts;
  int64_t connect = int64_t{options.connectTimeoutSeconds} * 1000;
  if (left >= 0) connect = std::min(connect, left);
  timeouts.connect = ClampedMilliseconds(connect);
  const int64_t lowSpeed = int64_t{options.lowSpeedSeconds} * 1000;
  if (lowSpeed > 0 && (left < 0 || lowSpeed <= left)) {
    timeouts.transfer = ClampedMilliseconds(lowSpeed);
    timeouts.lowSpeedBound = true;
  } else if (left >= 0) {
    timeouts.transfer = ClampedMilliseconds(left);
  }
  return timeouts;
}

// The low-speed rule on a body that keeps coming, but too slowly: fewer
// than kTransportLowSpeedBytesPerSecond a second over the low-speed time.
// (A wait with nothing at all is WinHTTP's receive time-out.)
class LowSpeedWindow {
 public:
  explicit LowSpeedWindow(int32_t seconds) noexcept
      : seconds_(seconds), start_(std::chrono::steady_clock::now()) {}

  // After `bytes` more arrived: false when the transfer has stalled.
  bool Moving(size_t bytes) noexcept {
    if (seconds_ <= 0) return true;
    bytes_ += bytes;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(seconds_)) return true;
    const bool moving =
        bytes_ >= static_cast<uint64_t>(seconds_) * kTransportLowSpeedBytesPerSecond;
    start_ = now;
    bytes_ = 0;
    return moving;
  }

 private:
  int32_t seconds_;
  std::chrono::steady_clock::time_point start_;
  uint64_t bytes_ = 0;
};

// Where the bytes of a body go.
struct BodySink {
  BodyPlan plan;
  ExchangeResponse& response;
  size_t limit;       // of the body kept
  size_t drainLimit;  // of a redirect's body read and dropped
  size_t drained = 0;
};

enum class Taken { kMore, kEnough, kTooLarge, kOutOfMemory };

Taken Take(BodySink& sink, const uint8_t* bytes, size_t count) noexcept {
  if (sink.plan == BodyPlan::kFollow) {
    // Past the drain limit the connection is given up (the request handle
    // closes unread) and the redirect followed all the same.
    sink.drained += count;
    return sink.drained <= sink.drainLimit ? Taken::kMore : Taken::kEnough;
  }
  switch (sink.response.body.Add(bytes, count, sink.limit)) {
    case ResponseBody::Append::kDone:
      return Taken::kMore;
    case ResponseBody::Append::kOverLimit:
      return Taken::kTooLarge;
    case ResponseBody::Append::kOutOfMemory:
      return Taken::kOutOfMemory;
  }
  return Taken::kOutOfMemory;
}

// Reads the body as the plan says, to its end. 1, or a TransportFailure.h
// value. `announced`: the head's Content-Length. May throw std::bad_alloc.
int32_t ReadBody(WinHttpRequest& request, BodySink& sink, std::optional<uint64_t> announced,
                 const ExchangeOptions& options, const ExchangeDeadline& deadline,
                 std::vector<uint8_t>& buffer) {
  buffer.resize(kReadBufferBytes);
  DWORD read = 0;
  switch (sink.plan) {
    case BodyPlan::kNone:
      // WinHTTP knows there is none, and keeps the connection for the next
      // request only once it has been asked for the body.
      WinHttpReadData(request.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read);
      return 1;
    case BodyPlan::kTooLarge:
      return kTransportTooLarge;
    case BodyPlan::kLength:
      // The announced length, and not a byte more, is all the room needed.
      if (!sink.response.body.Reserve(static_cast<size_t>(*announced))) {
        return kTransportOutOfMemory;
      }
      break;
    case BodyPlan::kFollow:
    case BodyPlan::kChunked:  // WinHTTP takes the chunks apart itself
    case BodyPlan::kUntilClose:
      break;
  }
  LowSpeedWindow window(options.lowSpeedSeconds);
  uint64_t received = 0;
  for (;;) {
    // What has arrived, so that a read waits for no more than that. The end
    // is a read of nothing, after which WinHTTP keeps the connection.
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request.get(), &available)) {
      return request.FailureOf(GetLastError());
    }
    DWORD wanted = available == 0 ? static_cast<DWORD>(buffer.size())
                                  : static_cast<DWORD>(std::min<size_t>(available, buffer.size()));
    // Content-Length ends the body: what follows it is no part of it. Wine's
    // WinHTTP reads on past it while more comes, so once the body is whole
    // one more read tells the end (nothing: WinHTTP keeps the connection)
    // from bytes that belong to no answer, which are dropped with the
    // connection (the request handle closes before its end).
    const bool whole = sink.plan == BodyPlan::kLength && received == *announced;
    if (sink.plan == BodyPlan::kLength && !whole) {
      wanted = static_cast<DWORD>(std::min<uint64_t>(wanted, *announced - received));
    }
    if (!WinHttpReadData(request.get(), buffer.data(), wanted, &read)) {
      return request.FailureOf(GetLastError());
    }
    if (read == 0 || whole) break;
    received += read;
    switch (Take(sink, buffer.data(), read)) {
      case Taken::kMore:
        break;
      case Taken::kEnough:
        return 1;
      case Taken::kTooLarge:
        return kTransportTooLarge;
      case Taken::kOutOfMemory:
        return kTransportOutOfMemory;
    }
    if (deadline.limited() && deadline.LeftMilliseconds() == 0) return kTransportTimedOut;
    if (!window.Moving(read)) return kTransportStalled;
  }
  // WinHTTP ends a body that the connection cut short as if it were whole.
  if (sink.plan == BodyPlan::kLength && received < *announced) return kTransportConnectionLost;
  return 1;
}

std::u16string ContentLengthLine(size_t length) {
  std::u16string line = u"Content-Length: ";
  for (char digit : std::to_string(length)) line.push_back(static_cast<char16_t>(digit));
  return line;
}

}  // namespace

int32_t WinHttpExchange::PerformHop(const ExchangeRequest& request, const RedirectChain& chain,
                                    const ExchangeOptions& options,
                                    const ExchangeDeadline& deadline, ExchangeResponse& response,
                                    HopOutcome& outcome) {
  outcome = HopOutcome{};
  response.Clear();
  HttpUrlParts url;
  if (!SplitHttpUrl(chain.url(), url)) return kTransportBadUrl;
  if (IsUnderInvalidDomain(url.host)) return kTransportDnsFailed;
  const bool withBody = chain.hasBody() && chain.method() != "HEAD";
  const std::u16string& lines = lines_.Prepare(request.headers, chain.dropCredentials());
  std::u16string lengthLine;
  if (withBody && !lines_.Names("Content-Length")) lengthLine = ContentLengthLine(request.bodySize);
  HINTERNET connection = session_.ConnectionTo(url, options.tlsMinimum);
  if (connection == nullptr) {
    const DWORD error = GetLastError();
    return error == ERROR_WINHTTP_SECURE_FAILURE ? kTransportTlsFailed
                                                 : TransportResultOfWinHttp(error, {});
  }
  const uint8_t* body = withBody ? request.body : nullptr;
  const auto size = static_cast<uint32_t>(withBody ? request.bodySize : 0);

  // A kept connection that the server closed unanswered: once more on a
  // new one, as libcurl does.
  WinHttpRequest attempts[2];
  WinHttpRequest* answered = nullptr;
  int32_t result = kTransportFailed;
  for (WinHttpRequest& attempt : attempts) {
    int64_t left = -1;
    if (deadline.limited()) {
      left = deadline.LeftMilliseconds();
      if (left <= 0) return kTransportTimedOut;
    }
    result = attempt.Open(connection, url, chain.method(), TimeoutsFor(options, left),
                          options.reuseConnections);
    if (result != 1) return result;
    if (!attempt.AddLines(lines) || !attempt.AddLines(lengthLine)) return kTransportFailed;
    bool again = false;
    result = attempt.SendAndReceive(body, size, again);
    if (result == 1) {
      answered = &attempt;
      break;
    }
    attempt.Close();
    if (!again) return result;
  }
  if (answered == nullptr) return result;

  ResponseHead head(response, DefaultHeadLimits());
  result = ReadWinHttpHead(answered->get(), head);
  if (result != 1) return result;
  BodySink sink{
      PlanBody(head, chain.method() == "HEAD", options.followRedirects, options.responseLimit),
      response, options.responseLimit, RedirectDrainLimit(options.responseLimit)};
  result = ReadBody(*answered, sink, head.contentLength(), options, deadline, readBuffer_);
  if (result != 1) return result;
  response.status = head.status();
  if (sink.plan == BodyPlan::kFollow) {
    // A Location that names no URL is a malformed one.
    if (!ResolveReference(chain.url(), head.location(), outcome.location)) return kTransportBadUrl;
    outcome.follow = true;
    response.body.clear();
  }
  return 1;
}

int32_t WinHttpExchange::Run(const ExchangeRequest& request, const ExchangeOptions& options,
                             ExchangeResponse& response) {
  RedirectChain chain(request, &HttpUrlOrigin);
  // The time-out covers the whole exchange, every redirect included.
  const ExchangeDeadline deadline(options.timeoutSeconds);
  HopOutcome outcome;
  for (;;) {
    const int32_t result = PerformHop(request, chain, options, deadline, response, outcome);
    if (result != 1 || !outcome.follow) return result;
    const int32_t followed = chain.Follow(response.status, std::move(outcome.location));
    if (followed != 1) return followed;
    traceFile_.AppendRedirect(response.status, chain.url());
  }
}

int32_t WinHttpExchange::Perform(const ExchangeRequest& request, const ExchangeOptions& options,
                                 ExchangeResponse& response) noexcept {
  const int32_t result =
      transport::Guarded([&]() -> int32_t { return Run(request, options, response); });
  if (result != 1) response.Clear();
  return result;
}

std::unique_ptr<HttpExchange> CreateHttpExchange() noexcept {
  auto* exchange = new (std::nothrow) WinHttpExchange();
  if (exchange == nullptr) return nullptr;
  std::unique_ptr<HttpExchange> owned(exchange);
  if (!exchange->Open()) return nullptr;
  return owned;
}

}  // namespace RESTClient::transport
