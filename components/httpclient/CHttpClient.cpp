/*
 * Carries out HTTP requests described in UTF-16 and keeps the last response for lookups. A send
 * first forgets the old response, then prepares method, URL, body rule and header lines in that
 * order, and only then hands them to exchange_, so a refused argument never reaches the network.
 * Changes to the request headers only mark the prepared lines as stale; the next send makes them
 * again. The header lookups share resultText_, so text handed out by one lasts until another
 * writes there. Most methods answer 1 on success and a failure value otherwise.
 */
#include "CHttpClient.h"

#include <cstdlib>
#include <new>
#include <string_view>

#include "TransportGuard.h"
#include "TransportSettings.h"
#include "WireText.h"
#include "restclient/Export.h"
#include "restclient/TextEncoding.h"
#include "restclient/TransportFailure.h"
#include "restclient/TransportOptions.h"

namespace RESTClient {

namespace {

// Sent unless the caller sets a header of the same name.
constexpr char kDefaultUserAgent[] = "restclient/0.1";
constexpr char kDefaultAccept[] = "*/*";

// Null and empty text look the same from here on, so callers for which null is an error test the
// pointer themselves.
std::u16string_view ViewOf(const char16_t* text) noexcept {
  return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

// Methods whose requests carry content by their meaning: SendNoBody sends
// them with an empty body ("Content-Length: 0"), as servers expect.
bool ExpectsContent(std::string_view method) noexcept {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

// Methods that go without a body when the body given is empty.
bool SkipsEmptyBody(std::string_view method) noexcept {
  return method == "GET" || method == "HEAD";
}

// The method as ASCII; kTransportInvalidArgument unless it is a token.
int32_t PrepareMethod(const char16_t* method, std::string& out) {
  const std::u16string_view text = ViewOf(method);
  if (method == nullptr || !transport::IsToken(text)) return kTransportInvalidArgument;
  out.clear();
  // A token consists of ASCII characters only, so the narrowing loses nothing.
  for (char16_t unit : text) out.push_back(static_cast<char>(unit));
  return 1;
}

// The URL as UTF-8 for the backend. Control characters and spaces are
// refused (kTransportBadUrl); bytes above 0x7F after the host part are
// percent-encoded (a UTF-8 host name is left to the backend's IDN support).
int32_t PrepareUrl(const char16_t* url, std::string& out) {
  if (url == nullptr) return kTransportInvalidArgument;
  const std::u16string_view text = ViewOf(url);
  if (text.empty()) return kTransportBadUrl;
  // Plain ASCII, the usual case, is its own UTF-8 with nothing to encode.
  out.resize(text.size());
  // Copies and checks in one pass, stopping at the first unit that is not ASCII. In that case the
  // URL is converted from its beginning below, and what was written to `out` so far is replaced.
  size_t ascii = 0;
  for (; ascii < text.size() && text[ascii] < 0x80; ++ascii) {
    if (text[ascii] <= 0x20 || text[ascii] == 0x7F) return kTransportBadUrl;
    out[ascii] = static_cast<char>(text[ascii]);
  }
  if (ascii == text.size()) return 1;
  std::string utf8;
  if (!transport::ToUtf8(text, utf8)) return kTransportBadUrl;
  if (utf8.empty()) return kTransportBadUrl;
  // The first loop stopped at the first non-ASCII unit, so a space or control character after it
  // is caught only here.
  for (char c : utf8) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte <= 0x20 || byte == 0x7F) return kTransportBadUrl;
  }
  size_t pathStart = 0;
  const size_t scheme = utf8.find("://");
  if (scheme != std::string::npos) {
    pathStart = utf8.find_first_of("/?#", scheme + 3);
    if (pathStart == std::string::npos) pathStart = utf8.size();
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.assign(utf8, 0, pathStart);
  for (size_t i = pathStart; i < utf8.size(); ++i) {
    const auto byte = static_cast<uint8_t>(utf8[i]);
    // ASCII bytes pass unchanged, '%' included, so escapes the caller already wrote are not
    // encoded a second time.
    if (byte < 0x80) {
      out.push_back(utf8[i]);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return 1;
}

}  // namespace

// The environment is read once, here; later changes to it do not reach this object. The remaining
// options start at defaults that the setters can replace.
CHttpClient::CHttpClient(std::unique_ptr<transport::HttpExchange> exchange) noexcept
    : exchange_(std::move(exchange)) {
  options_.tlsMinimum = kTlsMinimumDefault;
  options_.timeoutSeconds = 0;
  options_.responseLimit = kTransportDefaultResponseLimit;
  const transport::TransportSettings settings = transport::ReadTransportSettings(
      [](const char* name) -> const char* { return std::getenv(name); });
  options_.connectTimeoutSeconds = settings.connectTimeoutSeconds;
  options_.lowSpeedSeconds = settings.lowSpeedSeconds;
}

CHttpClient::~CHttpClient() = default;

CHttpClient* CHttpClient::Create() noexcept {
  std::unique_ptr<transport::HttpExchange> exchange = transport::CreateHttpExchange();
  if (exchange == nullptr) return nullptr;
  // If memory is short the answer is null, and the exchange is released by its unique_ptr.
  return new (std::nothrow) CHttpClient(std::move(exchange));
}

// Ends the object together with every text and byte pointer it handed out, so nothing may be used
// afterwards. This relies on the object having been made with new, as Create does.
void CHttpClient::DestroyClient() noexcept {
  delete this;
}

// --- Options ---------------------------------------------------------------

int32_t CHttpClient::SetOptionA(int32_t value) noexcept {
  if (!IsTlsMinimum(value)) return kTransportInvalidArgument;
  options_.tlsMinimum = value;
  return 1;
}

int32_t CHttpClient::SetOptionB(int32_t value) noexcept {
  // Zero is accepted and is also the initial value; only negative values are refused, and they
  // leave the option as it was.
  if (value < 0) return kTransportInvalidArgument;
  options_.timeoutSeconds = value;
  return 1;
}

int32_t CHttpClient::SetResponseLimit(uint32_t bytes) noexcept {
  if (bytes == 0) return kTransportInvalidArgument;
  options_.responseLimit = bytes;
  return 1;
}

// --- Request headers -------------------------------------------------------

int32_t CHttpClient::RemoveAllRequestHeaders() noexcept {
  requestHeaders_.Clear();
  headerLinesStale_ = true;
  return 1;
}

int32_t CHttpClient::AddRequestHeader(const char16_t* name, const char16_t* value) noexcept {
  if (name == nullptr) return kTransportInvalidArgument;
  // Set before the change is tried, so that even an Add that fails leads to fresh lines at the
  // next send.
  headerLinesStale_ = true;
  return transport::Guarded(
      [&]() -> int32_t { return requestHeaders_.Add(ViewOf(name), ViewOf(value)); });
}

int32_t CHttpClient::FindRequestHeader(const char16_t* name, const char16_t** value) noexcept {
  if (value == nullptr) return kTransportInvalidArgument;
  *value = nullptr;
  if (name == nullptr) return kTransportInvalidArgument;
  return transport::Guarded([&]() -> int32_t {
    // A missing request header is no error: the answer is still 1, with *value left null.
    // FindResponseHeader differs and answers kTransportHeaderNotFound.
    if (requestHeaders_.Find(ViewOf(name), resultText_)) *value = resultText_.c_str();
    return 1;
  });
}

int32_t CHttpClient::PutRequestHeaderBlock(const char16_t* block) noexcept {
  headerLinesStale_ = true;
  return transport::Guarded([&]() -> int32_t { return requestHeaders_.PutBlock(ViewOf(block)); });
}

int32_t CHttpClient::GetRequestHeaderBlock(const char16_t** block) noexcept {
  if (block == nullptr) return kTransportInvalidArgument;
  *block = nullptr;
  return transport::Guarded([&]() -> int32_t {
    requestHeaders_.WriteBlock(resultText_);
    *block = resultText_.c_str();
    return 1;
  });
}

// --- Sends -----------------------------------------------------------------

int32_t CHttpClient::SendBytes(const char16_t* method, const char16_t* url, const uint8_t* bytes,
                               uint32_t count) noexcept {
  // Comes before the argument check, so that after a refused send no lookup can show the previous
  // response as its result. For the same reason `bytes` must not point into the response held
  // here.
  ForgetResponse();
  if (bytes == nullptr && count != 0) return kTransportInvalidArgument;
  return transport::Guarded(
      [&]() -> int32_t { return Send(method, url, Body::kGiven, bytes, count); },
      [&]() noexcept { ForgetResponse(); });
}

int32_t CHttpClient::SendText(const char16_t* method, const char16_t* url, const char16_t* text,
                              int32_t encoding) noexcept {
  ForgetResponse();
  if (!IsTextEncoding(encoding)) return kTransportInvalidArgument;
  return transport::Guarded(
      [&]() -> int32_t {
        // Lives until Send returns, which is as long as the request points to it. Null text counts
        // as empty text.
        std::vector<uint8_t> bytes;
        if (!transport::EncodeText(ViewOf(text), encoding, bytes)) return kTransportFailed;
        return Send(method, url, Body::kGiven, bytes.data(), bytes.size());
      },
      [&]() noexcept { ForgetResponse(); });
}

int32_t CHttpClient::SendNoBody(const char16_t* method, const char16_t* url) noexcept {
  ForgetResponse();
  return transport::Guarded([&]() -> int32_t { return Send(method, url, Body::kNone, nullptr, 0); },
                            [&]() noexcept { ForgetResponse(); });
}

// Shared end of the three public sends. It may throw, so they call it inside Guarded.
int32_t CHttpClient::Send(const char16_t* method, const char16_t* url, Body body,
                          const uint8_t* bytes, size_t count) {
  // Kept from send to send, so that its strings keep their room.
  transport::ExchangeRequest& request = request_;
  int32_t result = PrepareMethod(method, request.method);
  if (result != 1) return result;
  result = PrepareUrl(url, request.url);
  if (result != 1) return result;

  // Whether a body goes out depends on the method and on how the send was called. DELETE through
  // SendNoBody has none, but DELETE through SendBytes with count 0 has an empty one; GET with
  // count 0 has none, while GET with content is sent with it. HEAD with content is refused.
  // Methods are compared case-sensitively, so "get" is not treated as GET.
  if (body == Body::kNone) {
    request.hasBody = ExpectsContent(request.method);
  } else if (count == 0) {
    request.hasBody = !SkipsEmptyBody(request.method);
  } else {
    if (request.method == "HEAD") return kTransportInvalidArgument;
    request.hasBody = true;
  }
  request.body = bytes;
  request.bodySize = request.hasBody ? count : 0;

  result = PrepareHeaderLines();
  if (result != 1) return result;
  request.headers = headerLines_;

  result = exchange_->Perform(request, options_, response_);
  request.body = nullptr;  // the caller's bytes, valid during this call only
  if (result != 1) {
    // A failed exchange may have filled part of the response; none of it may be seen by the
    // lookups.
    ForgetResponse();
    return result;
  }
  KeepResponse();
  return 1;
}

// Our defaults first, then the caller's headers exactly in their order.
int32_t CHttpClient::PrepareHeaderLines() {
  // Nothing changed since the last send, so the same object goes out again.
  if (!headerLinesStale_ && headerLines_ != nullptr) return 1;
  auto lines = std::make_shared<transport::HeaderLines>();
  lines->reserve(requestHeaders_.list().size() + 2);
  // Only the name decides: a caller's own User-Agent or Accept takes the place of the default, so
  // neither is sent twice. The reserve above leaves room for both defaults.
  if (!requestHeaders_.Contains(u"User-Agent"))
    lines->emplace_back("User-Agent", kDefaultUserAgent);
  if (!requestHeaders_.Contains(u"Accept")) lines->emplace_back("Accept", kDefaultAccept);
  for (const transport::RequestHeader& header : requestHeaders_.list()) {
    std::string name, value;
    if (!transport::ToUtf8(header.name, name) || !transport::ToUtf8(header.value, value)) {
      // The stale flag stays set on this way out, so the next send tries the conversion again
      // instead of using the older lines.
      return kTransportFailed;
    }
    lines->emplace_back(std::move(name), std::move(value));
  }
  // The same lines as before keep their object, and with it what the backend
  // made of them.
  if (headerLines_ == nullptr || *headerLines_ != *lines) headerLines_ = std::move(lines);
  headerLinesStale_ = false;
  return 1;
}

// Leaves resultText_ alone, so text from an earlier header lookup outlives a send.
void CHttpClient::ForgetResponse() noexcept {
  response_.Clear();
  statusText_.clear();
}

void CHttpClient::KeepResponse() {
  // Into the text of the last response, whose room is mostly enough.
  statusText_.clear();
  // Decoded once per send, so that GetStatusText can hand out a pointer without allocating or
  // failing.
  transport::AppendHeaderText(response_.reason, statusText_);
}

// --- Response --------------------------------------------------------------

int32_t CHttpClient::FindResponseHeader(const char16_t* name, const char16_t** value) noexcept {
  if (value == nullptr) return kTransportInvalidArgument;
  *value = nullptr;
  if (name == nullptr) return kTransportInvalidArgument;
  return transport::Guarded([&]() -> int32_t {
    const std::u16string_view wanted = ViewOf(name);
    // Written in the room of the last text lookup; left as it is when no
    // field has the name.
    bool found = false;
    for (const transport::ResponseField& field : response_.fields) {
      // Fields of the same name are joined in the order they arrived: values "a" and "b" come out
      // as "a, b". Lines without a colon have no name to match.
      if (!field.hasColon || !transport::HeaderNameEquals(field.name, wanted)) continue;
      if (found) {
        resultText_ += u", ";
      } else {
        resultText_.clear();
      }
      transport::AppendHeaderText(field.value, resultText_);
      found = true;
    }
    if (!found) return kTransportHeaderNotFound;
    *value = resultText_.c_str();
    return 1;
  });
}

int32_t CHttpClient::GetResponseHeaderBlock(const char16_t** block) noexcept {
  if (block == nullptr) return kTransportInvalidArgument;
  *block = nullptr;
  return transport::Guarded([&]() -> int32_t {
    // Built apart from resultText_, so that running out of memory halfway leaves the earlier text
    // whole. Lines are parted by CR LF with none after the last, and an empty value gives "Name:"
    // without a blank.
    std::u16string text;
    for (const transport::ResponseField& field : response_.fields) {
      if (!text.empty()) text += u"\r\n";
      if (field.hasColon) {
        transport::AppendHeaderText(field.name, text);
        text += u':';
        if (!field.value.empty()) {
          text += u' ';
          transport::AppendHeaderText(field.value, text);
        }
      } else {
        transport::AppendHeaderText(field.value, text);
      }
    }
    resultText_ = std::move(text);
    *block = resultText_.c_str();
    return 1;
  });
}

int32_t CHttpClient::GetResponseBytes(const uint8_t** bytes, uint32_t* count) noexcept {
  // Gives an empty body a pointer that is not null, with a count of 0.
  static const uint8_t kNoBytes[1] = {0};
  if (bytes == nullptr || count == nullptr) return kTransportInvalidArgument;
  const transport::ResponseBody& body = response_.body;
  *bytes = body.empty() ? kNoBytes : body.data();
  *count = static_cast<uint32_t>(body.size());  // never above the uint32_t response limit
  return 1;
}

int32_t CHttpClient::GetStatusCode() noexcept {
  return response_.status;
}

// Points into statusText_, which header lookups do not touch; the next send rewrites it. Without a
// response the text is empty, not null.
int32_t CHttpClient::GetStatusText(const char16_t** text) noexcept {
  if (text == nullptr) return kTransportInvalidArgument;
  *text = statusText_.c_str();
  return 1;
}

}  // namespace RESTClient

// The caller owns the object and ends it with DestroyClient; null means that it could not be made.
RESTCLIENT_ENTRY RESTClient::IHttpClient* RESTCLIENT_CALL CreateHttpClient() noexcept {
  return RESTClient::CHttpClient::Create();
}
