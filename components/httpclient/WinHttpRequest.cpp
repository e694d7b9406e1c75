/*
 * Takes one WinHTTP request from its handle to the head of the answer. Open creates and sets up
 * the handle, then AddLines and SendAndReceive work on that same handle, in this order. The send
 * passes the address of state_ as callback context, so OnStatus records progress in the object
 * that FailureOf later reads to turn an error code into a result. Both network calls block, since
 * WinHttpSession opens its session without the asynchronous flag.
 */
#include "WinHttpRequest.h"

#include "restclient/TransportFailure.h"

namespace RESTClient::transport {

namespace {

// The notifications that OnStatus reads.
constexpr DWORD kNotifications = WINHTTP_CALLBACK_FLAG_RESOLVE_NAME |
                                 WINHTTP_CALLBACK_FLAG_CONNECT_TO_SERVER |
                                 WINHTTP_CALLBACK_FLAG_RECEIVE_RESPONSE;

// The cast keeps a byte above 0x7F from being sign-extended: 0xE9 becomes U+00E9, not U+FFE9.
std::u16string Widened(std::string_view ascii) {
  std::u16string text;
  text.reserve(ascii.size());
  for (char c : ascii) text.push_back(static_cast<unsigned char>(c));
  return text;
}

// wchar_t has 16 bits on Windows, so the units can be read in place. The pointer is good only
// while `text` lives and stays unchanged, which is why Open keeps verb and target in locals.
const wchar_t* Wide(const std::u16string& text) noexcept {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

bool SetNumber(HINTERNET handle, DWORD option, DWORD value) noexcept {
  return WinHttpSetOption(handle, option, &value, sizeof value) != FALSE;
}

}  // namespace

void CALLBACK WinHttpRequest::OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info,
                                       DWORD length) {
  auto* state = reinterpret_cast<WinHttpRequestState*>(context);
  // The context is set by WinHttpSendRequest; a notification without one has no state to write to.
  if (state == nullptr) return;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_RESOLVING_NAME:
      // A lookup that fails gets no NAME_RESOLVED, so the flag is still set when the error is
      // read. `connecting` works the same way.
      state->resolving = true;
      break;
    case WINHTTP_CALLBACK_STATUS_NAME_RESOLVED:
      state->resolving = false;
      break;
    case WINHTTP_CALLBACK_STATUS_CONNECTING_TO_SERVER:
      state->connecting = true;
      // A new connection is being made, so a failure after this is not one of a kept connection.
      state->keptConnection = false;
      break;
    case WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER:
      state->connecting = false;
      break;
    case WINHTTP_CALLBACK_STATUS_RESPONSE_RECEIVED:
      // Here `info` points to a DWORD with the number of bytes just received. Several
      // notifications add up: 4096 and then 100 give 4196.
      if (info != nullptr && length == sizeof(DWORD)) {
        state->bytesReceived += *static_cast<const DWORD*>(info);
      }
      break;
    default:
      break;
  }
}

int32_t WinHttpRequest::Open(HINTERNET connection, const HttpUrlParts& url,
                             const std::string& method, const WinHttpTimeouts& timeouts,
                             bool keepConnection) {
  const std::u16string verb = Widened(method);
  const std::u16string target = Widened(url.target);
  // The target is sent as it is (CHttpClient and UrlReference encoded it).
  const DWORD flags = (url.secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                      WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;
  // Puts the new handle in place of one from an earlier Open, which is closed. When a later step
  // fails, the handle stays here until Close, the next Open or the destructor.
  handle_.reset(WinHttpOpenRequest(connection, Wide(verb), Wide(target), nullptr,
                                   WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  if (handle_ == nullptr) return FailureOf(GetLastError());
  HINTERNET h = handle_.get();
  // Redirects are followed by RedirectChain, cookies and authentication are
  // the caller's lines.
  DWORD disabled =
      WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION;
  if (!keepConnection) disabled |= WINHTTP_DISABLE_KEEP_ALIVE;
  if (!SetNumber(h, WINHTTP_OPTION_DISABLE_FEATURE, disabled)) return kTransportFailed;
  // WinHTTP's own bound on a head (Windows; ResponseHead checks the exact
  // limits). Wine has no such option.
  SetNumber(h, WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE,
            static_cast<DWORD>(kTransportMaxResponseHeadBytes));
  // Lookup and connecting each get the connect value, so 5000 allows five seconds for either.
  // WinHttpSetTimeouts takes 0 as no limit; the separate wait for the head is given INFINITE for
  // that.
  if (!WinHttpSetTimeouts(h, timeouts.connect, timeouts.connect, timeouts.transfer,
                          timeouts.transfer) ||
      !SetNumber(h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT,
                 timeouts.transfer == 0 ? INFINITE : static_cast<DWORD>(timeouts.transfer))) {
    return kTransportFailed;
  }
  // The return value is the previous callback, and null is a normal one; only the invalid marker
  // means failure.
  if (WinHttpSetStatusCallback(h, &OnStatus, kNotifications, 0) ==
      WINHTTP_INVALID_STATUS_CALLBACK) {
    return kTransportFailed;
  }
  // Progress of an earlier request must not colour the failures of this one.
  state_ = WinHttpRequestState{};
  state_.lowSpeedBound = timeouts.lowSpeedBound;
  return 1;
}

// Call between Open and SendAndReceive. The length is in UTF-16 units, without the terminator.
bool WinHttpRequest::AddLines(const std::u16string& block) noexcept {
  if (block.empty()) return true;
  return WinHttpAddRequestHeaders(handle_.get(), Wide(block), static_cast<DWORD>(block.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD) != FALSE;
}

int32_t WinHttpRequest::SendAndReceive(const uint8_t* body, uint32_t size,
                                       bool& unansweredOnAKeptConnection) {
  unansweredOnAKeptConnection = false;
  // WinHTTP takes the body as writable memory but only reads it.
  void* data = size == 0 ? WINHTTP_NO_REQUEST_DATA : const_cast<uint8_t*>(body);
  // The address stays right because the class can be neither copied nor moved.
  const auto context = reinterpret_cast<DWORD_PTR>(&state_);
  // The size goes in twice, as the length of this data and as the total, so the whole body leaves
  // with this call.
  if (WinHttpSendRequest(handle_.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, size, size,
                         context) &&
      WinHttpReceiveResponse(handle_.get(), nullptr)) {
    return 1;
  }
  // Read at once, before another call can replace the thread's last error.
  const DWORD error = GetLastError();
  unansweredOnAKeptConnection = IsUnansweredOnAKeptConnection(error, state_);
  return FailureOf(error);
}

}  // namespace RESTClient::transport
