// One request handle of an exchange: opened on the session's connection for
// its URL, with the component's settings (WinHTTP's own redirects, cookies
// and authentication off; the time-outs), the caller's lines, sent and
// answered up to the head. What WinHTTP reports of its progress (name
// lookup, a new connection, bytes received) is kept, to read its failures
// by (WinHttpFailure).
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <string>

#include "HttpUrl.h"
#include "WinHttpFailure.h"
#include "WinHttpHandle.h"

namespace RESTClient::transport {

// The time-outs of one request, in milliseconds; 0 for none.
struct WinHttpTimeouts {
  int connect = 0;             // looking the name up and connecting
  int transfer = 0;            // each wait for bytes to go or come
  bool lowSpeedBound = false;  // `transfer` is the low-speed time
};

class WinHttpRequest {
 public:
  WinHttpRequest() = default;
  WinHttpRequest(const WinHttpRequest&) = delete;
  WinHttpRequest& operator=(const WinHttpRequest&) = delete;

  // Opens the request and sets it up; `keepConnection` false: its
  // connection closes after it. 1, or a TransportFailure.h value. May throw
  // std::bad_alloc.
  int32_t Open(HINTERNET connection, const HttpUrlParts& url, const std::string& method,
               const WinHttpTimeouts& timeouts, bool keepConnection);
  // Adds header lines (a CR LF separated block); false when WinHTTP refused.
  bool AddLines(const std::u16string& block) noexcept;
  // Sends the request with its body and waits for the head of the answer.
  // 1, or a TransportFailure.h value; `unansweredOnAKeptConnection` tells
  // that the request may go again on a new connection.
  int32_t SendAndReceive(const uint8_t* body, uint32_t size, bool& unansweredOnAKeptConnection);

  HINTERNET get() const noexcept { return handle_.get(); }
  // Gives the request up (its connection with it, when WinHTTP cannot keep
  // that).
  void Close() noexcept { handle_.reset(); }
  // The failure value of the last call that failed on this request.
  int32_t FailureOf(DWORD error) const noexcept { return TransportResultOfWinHttp(error, state_); }

 private:
  static void CALLBACK OnStatus(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info,
                                DWORD length);

  // Before the handle, which reports into it until it is closed.
  WinHttpRequestState state_;
  WinHttpHandle handle_;
};

}  // namespace RESTClient::transport
