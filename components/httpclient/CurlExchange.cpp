#include "CurlExchange.h"

#include <chrono>
#include <limits>
#include <mutex>
#include <new>
#include <string_view>

#include "CurlOrigin.h"
#include "TransportFailure.h"

namespace RESTClient::transport {

namespace {

constexpr const char* kAllowedProtocols = "http,https";

// curl_global_init is not thread-safe; once per process, never undone (the
// component stays loaded until the process ends).
CURLcode GlobalInitOnce() noexcept {
  static std::once_flag once;
  static CURLcode result = CURLE_FAILED_INIT;
  try {
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  } catch (...) {
    return CURLE_FAILED_INIT;
  }
  return result;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "HTTP/1.1 404 Not Found" -> 404; 0 when there is no code.
int StatusOfStatusLine(std::string_view line) noexcept {
  size_t pos = line.find(' ');
  if (pos == std::string_view::npos) return 0;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  int status = 0;
  for (size_t digits = 0; pos < line.size() && digits < 3; ++pos, ++digits) {
    if (line[pos] < '0' || line[pos] > '9') return 0;
    status = status * 10 + (line[pos] - '0');
  }
  return status;
}

// The redirects that are followed (when a Location is given).
bool IsFollowedRedirect(long status) noexcept {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "HTTP/1.1 404 Not Found" -> "Not Found"; "HTTP/2 200" -> "".
std::string_view ReasonOfStatusLine(std::string_view line) noexcept {
  size_t pos = line.find(' ');
  if (pos == std::string_view::npos) return {};
  while (pos < line.size() && line[pos] == ' ') ++pos;
  while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') ++pos;
  return TrimBlanks(line.substr(pos));
}

// Called by libcurl once per header line of every response it reads,
// status lines included, and for trailers after a chunked body.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* userData) noexcept {
  auto& transfer = *static_cast<CurlExchange::Transfer*>(userData);
  const size_t total = size * count;
  std::string_view line(data, total);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  ExchangeResponse& response = *transfer.response;
  try {
    if (line.substr(0, 5) == "HTTP/") {
      // A new response begins (after a redirect, a 1xx or a proxy's CONNECT
      // answer): only the final one is kept.
      response.fields.clear();
      response.body.clear();
      response.reason.assign(ReasonOfStatusLine(line));
      transfer.inHeaders = true;
      transfer.status = StatusOfStatusLine(line);
      transfer.sawLocation = false;
      transfer.discardBody = false;
    } else if (line.empty()) {
      if (transfer.inHeaders && transfer.manualRedirects && transfer.sawLocation &&
          IsFollowedRedirect(transfer.status)) {
        transfer.discardBody = true;
      }
      transfer.inHeaders = false;
    } else if (!transfer.inHeaders) {
      // A trailer after a chunked body: not part of the header block.
    } else if (IsBlank(line.front())) {
      // Obsolete line folding: the line continues the previous field.
      if (!response.fields.empty()) {
        ResponseField& last = response.fields.back();
        if (!last.value.empty()) last.value += ' ';
        last.value += TrimBlanks(line);
      }
    } else {
      ResponseField& field = response.fields.emplace_back();
      const size_t colon = line.find(':');
      if (colon == std::string_view::npos) {
        field.hasColon = false;
        field.value.assign(line);
      } else {
        field.name.assign(TrimBlanks(line.substr(0, colon)));
        field.value.assign(TrimBlanks(line.substr(colon + 1)));
        if (EqualsIgnoringAsciiCase(field.name, "Location")) transfer.sawLocation = true;
      }
    }
  } catch (...) {
    transfer.outOfMemory = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  return total;
}

size_t OnBodyBytes(char* data, size_t size, size_t count, void* userData) noexcept {
  auto& transfer = *static_cast<CurlExchange::Transfer*>(userData);
  const size_t total = size * count;
  if (transfer.discardBody) return total;
  std::vector<uint8_t>& body = transfer.response->body;
  if (total > transfer.limit - body.size()) {
    transfer.tooLarge = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  try {
    body.insert(body.end(), reinterpret_cast<const uint8_t*>(data),
                reinterpret_cast<const uint8_t*>(data) + total);
  } catch (...) {
    transfer.outOfMemory = true;
    return 0;
  }
  return total;
}

long CurlTlsVersion(int32_t minimum) noexcept {
  switch (minimum) {
    case kTlsMinimum10:
      return CURL_SSLVERSION_TLSv1_0;
    case kTlsMinimum11:
      return CURL_SSLVERSION_TLSv1_1;
    case kTlsMinimum13:
      return CURL_SSLVERSION_TLSv1_3;
    case kTlsMinimum12:
    case kTlsMinimumDefault:
    default:
      return CURL_SSLVERSION_TLSv1_2;
  }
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

// Methods that libcurl only knows as a custom string: on redirects it would
// repeat them even where HTTP says GET (303), so this backend follows their
// redirects itself.
bool UsesCustomRequest(const std::string& method) noexcept {
  return method != "GET" && method != "HEAD" && method != "POST";
}

}  // namespace

int32_t MapCurlCode(CURLcode code) noexcept {
  switch (code) {
    case CURLE_OK:
      return 1;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kTransportDnsFailed;
    case CURLE_COULDNT_CONNECT:
      return kTransportConnectFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:  // also CURLE_SSL_CACERT
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return kTransportTlsFailed;
    case CURLE_OPERATION_TIMEDOUT:
      return kTransportTimedOut;
    case CURLE_FILESIZE_EXCEEDED:
      return kTransportTooLarge;
    case CURLE_TOO_MANY_REDIRECTS:
      return kTransportTooManyRedirects;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return kTransportBadUrl;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return kTransportConnectionLost;
    case CURLE_OUT_OF_MEMORY:
      return kTransportOutOfMemory;
    default:
      return kTransportFailed;
  }
}

CurlExchange::CurlExchange(CURL* handle) noexcept : handle_(handle) {
  fixedOptions_ = SetFixedOptions();
}

CurlExchange::~CurlExchange() {
  curl_easy_cleanup(handle_);
}

// Options that no send changes, set once for the life of the handle.
CURLcode CurlExchange::SetFixedOptions() noexcept {
  CURL* h = handle_;
  CURLcode rc = CURLE_OK;
  auto set = [&rc](CURLcode result) {
    if (rc == CURLE_OK) rc = result;
  };
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols));
  set(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT,
                       static_cast<long>(kTransportConnectTimeoutSeconds)));
  set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeaderLine));
  set(curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer_));
  set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBodyBytes));
  set(curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer_));
  set(curl_easy_setopt(h, CURLOPT_POSTREDIR, 0L));  // POST becomes GET on 301, 302, 303
  return rc;
}

CURLcode CurlExchange::SetUp(const ExchangeRequest& request, const Hop& hop,
                             const ExchangeOptions& options, long followRedirects) noexcept {
  // A handle whose fixed options failed fails every send, as it would if
  // they were set each time.
  if (fixedOptions_ != CURLE_OK) return fixedOptions_;
  CURL* h = handle_;
  CURLcode rc = CURLE_OK;
  auto set = [&rc](CURLcode result) {
    if (rc == CURLE_OK) rc = result;
  };
  // Options that follow from the client's settings and the kind of hop:
  // set when they differ from what the handle holds.
  if (followRedirects != followRedirects_) {
    const CURLcode follow =
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, followRedirects > 0 ? 1L : 0L);
    const CURLcode most =
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, followRedirects > 0 ? followRedirects : 0L);
    set(follow);
    set(most);
    followRedirects_ = follow == CURLE_OK && most == CURLE_OK ? followRedirects : -1;
  }
  const long tlsVersion = CurlTlsVersion(options.tlsMinimum);
  if (tlsVersion != tlsVersion_) {
    const CURLcode result = curl_easy_setopt(h, CURLOPT_SSLVERSION, tlsVersion);
    set(result);
    tlsVersion_ = result == CURLE_OK ? tlsVersion : -1;
  }
  const bool isHead = hop.method == "HEAD";
  // A HEAD response announces a length without a body: no size cap there.
  const auto maxFileSize = static_cast<curl_off_t>(isHead ? 0 : options.responseLimit);
  if (maxFileSize != maxFileSize_) {
    const CURLcode result = curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, maxFileSize);
    set(result);
    maxFileSize_ = result == CURLE_OK ? maxFileSize : -1;
  }

  // What every send sets again, so that nothing of an earlier one leaks.
  set(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, hop.timeoutMilliseconds));
  set(curl_easy_setopt(h, CURLOPT_URL, hop.url->c_str()));
  set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList_.get()));

  // The method. First back to a plain GET whatever the last send was
  // (POSTFIELDS were cleared after it): HTTPGET (no body, no upload, NOBODY
  // off), no custom method.
  set(curl_easy_setopt(h, CURLOPT_HTTPGET, 1L));
  set(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr)));
  if (isHead) {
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
    bodySet_ = true;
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
                                 long followRedirects) {
  response.Clear();
  transfer_ = Transfer{};
  transfer_.response = &response;
  transfer_.limit = options.responseLimit;
  transfer_.manualRedirects = followRedirects == 0;

  if (IsInvalidDomain(*hop.url)) return kTransportDnsFailed;
  const bool withBody = hop.hasBody && hop.method != "HEAD";
  if (!headerList_.Prepare(request.headers, hop.dropCredentials, withBody)) {
    return kTransportOutOfMemory;
  }
  CURLcode rc = SetUp(request, hop, options, followRedirects);
  if (rc == CURLE_OK) rc = curl_easy_perform(handle_);
  if (bodySet_) {
    // The handle outlives the body bytes of this call.
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
    bodySet_ = false;
  }
  if (rc == CURLE_WRITE_ERROR && transfer_.tooLarge) return kTransportTooLarge;
  if (rc == CURLE_WRITE_ERROR && transfer_.outOfMemory) return kTransportOutOfMemory;
  const int32_t result = MapCurlCode(rc);
  if (result != 1) return result;
  long status = 0;
  curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int32_t>(status);
  return 1;
}

int32_t CurlExchange::Run(const ExchangeRequest& request, const ExchangeOptions& options,
                          ExchangeResponse& response) {
  Hop hop;
  hop.url = &request.url;
  hop.method = request.method;
  hop.hasBody = request.hasBody;
  hop.timeoutMilliseconds = TimeoutMilliseconds(options.timeoutSeconds, 0);
  if (!UsesCustomRequest(request.method)) {
    // GET, HEAD and POST: libcurl follows redirects as browsers do.
    return PerformHop(request, hop, options, response, kTransportMaxRedirects);
  }
  // Other methods: 301, 302, 307 and 308 repeat the method and body at the
  // new location, 303 turns it into a GET without body (whose further
  // redirects libcurl follows again), as browsers do.
  Origin first;
  const bool firstParsed = ParseOrigin(request.url, first);
  std::string redirectUrl;  // where the hops after the first go
  // The time-out covers the whole exchange, every redirect included.
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  for (long redirects = 0;; ++redirects) {
    if (options.timeoutSeconds > 0) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      hop.timeoutMilliseconds = TimeoutMilliseconds(options.timeoutSeconds, spent.count());
      if (hop.timeoutMilliseconds <= 0) return kTransportTimedOut;
    }
    const bool plainGet = hop.method == "GET";
    const int32_t result = PerformHop(request, hop, options, response,
                                      plainGet ? kTransportMaxRedirects - redirects : 0);
    if (result != 1 || plainGet) return result;
    const bool followed = transfer_.discardBody;  // a redirect with a Location
    char* location = nullptr;
    curl_easy_getinfo(handle_, CURLINFO_REDIRECT_URL, &location);
    if (!followed) return 1;
    if (location == nullptr) return kTransportBadUrl;
    if (redirects == kTransportMaxRedirects) return kTransportTooManyRedirects;
    Origin next;
    if (!ParseOrigin(location, next)) return kTransportBadUrl;
    if (next.scheme != "http" && next.scheme != "https") return kTransportBadUrl;
    hop.dropCredentials = !firstParsed || !SameOrigin(first, next);
    redirectUrl = location;
    hop.url = &redirectUrl;
    if (response.status == 303) {
      hop.method = "GET";
      hop.hasBody = false;
    }
  }
}

int32_t CurlExchange::Perform(const ExchangeRequest& request, const ExchangeOptions& options,
                              ExchangeResponse& response) noexcept {
  int32_t result;
  try {
    result = Run(request, options, response);
  } catch (const std::bad_alloc&) {
    result = kTransportOutOfMemory;
  } catch (...) {
    result = kTransportFailed;
  }
  transfer_ = Transfer{};
  if (result != 1) response.Clear();
  return result;
}

std::unique_ptr<HttpExchange> CreateHttpExchange() noexcept {
  if (GlobalInitOnce() != CURLE_OK) return nullptr;
  CURL* handle = curl_easy_init();
  if (handle == nullptr) return nullptr;
  HttpExchange* exchange = new (std::nothrow) CurlExchange(handle);
  if (exchange == nullptr) {
    curl_easy_cleanup(handle);
    return nullptr;
  }
  return std::unique_ptr<HttpExchange>(exchange);
}

}  // namespace RESTClient::transport
