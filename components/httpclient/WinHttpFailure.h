// The TransportFailure.h value of a failed WinHTTP call. WinHTTP reports
// Winsock's own codes for some failures (Wine does for time-outs and
// resets), and one code for causes that the component tells apart (an
// answer it cannot read and no answer at all, a stalled transfer and the end
// of the exchange's time): what the request had reached decides.
#pragma once

#include <windows.h>

#include <cstdint>

namespace RESTClient::transport {

struct WinHttpRequestState {
  bool resolving = false;   // the host name was being looked up
  bool connecting = false;  // a connection was being made (TLS handshake aside)
  // The request went out on a connection kept from an earlier one.
  bool keptConnection = true;
  uint32_t bytesReceived = 0;  // of the answer, head and body
  // The send and receive time-outs in force were the low-speed time, not
  // what was left of the exchange's time-out.
  bool lowSpeedBound = false;
};

// `error`: GetLastError() after the call failed.
int32_t TransportResultOfWinHttp(DWORD error, const WinHttpRequestState& state) noexcept;

// Whether the failure is the loss of a kept connection before any answer,
// which the request is sent again for (once, on a new connection).
bool IsUnansweredOnAKeptConnection(DWORD error, const WinHttpRequestState& state) noexcept;

}  // namespace RESTClient::transport
