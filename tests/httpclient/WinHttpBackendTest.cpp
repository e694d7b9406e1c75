// The WinHTTP backend's own rules (Windows): which transport value a WinHTTP
// or Winsock error gives at each point of a request, and the header bytes
// made again from the UTF-16 head that WinHTTP hands over.
#include <windows.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include <string>

#include "httpclient/WinHttpFailure.h"
#include "httpclient/WinHttpResponseHead.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::transport {
namespace {

WinHttpRequestState Connecting() {
  WinHttpRequestState state;
  state.connecting = true;
  state.keptConnection = false;
  return state;
}

WinHttpRequestState Answered(uint32_t bytes) {
  WinHttpRequestState state;
  state.bytesReceived = bytes;
  return state;
}

WinHttpRequestState LowSpeedBound() {
  WinHttpRequestState state;
  state.lowSpeedBound = true;
  return state;
}

struct FailureCase {
  const char* what;
  DWORD error;
  WinHttpRequestState state;
  int32_t expected;
  bool sentAgain;  // on a new connection, once
};

TEST(WinHttpFailure, EachErrorAtEachPointOfTheRequest) {
  const FailureCase cases[] = {
      {"name not resolved", ERROR_WINHTTP_NAME_NOT_RESOLVED, {}, kTransportDnsFailed, false},
      {"host not found (Winsock)", WSAHOST_NOT_FOUND, {}, kTransportDnsFailed, false},
      {"cannot connect", ERROR_WINHTTP_CANNOT_CONNECT, Connecting(), kTransportConnectFailed,
       false},
      {"refused (Winsock)", WSAECONNREFUSED, Connecting(), kTransportConnectFailed, false},
      {"certificate of an unknown authority", ERROR_WINHTTP_SECURE_INVALID_CA, Connecting(),
       kTransportTlsFailed, false},
      {"secure channel", ERROR_WINHTTP_SECURE_CHANNEL_ERROR, {}, kTransportTlsFailed, false},
      {"security package", 0x80090308u /* SEC_E_INVALID_TOKEN */, {}, kTransportTlsFailed, false},
      {"time-out while connecting", ERROR_WINHTTP_TIMEOUT, Connecting(), kTransportTimedOut, false},
      {"time-out of what was left", ERROR_WINHTTP_TIMEOUT, {}, kTransportTimedOut, false},
      {"time-out of the low-speed time", ERROR_WINHTTP_TIMEOUT, LowSpeedBound(), kTransportStalled,
       false},
      {"Winsock time-out of the low-speed time", WSAETIMEDOUT, LowSpeedBound(), kTransportStalled,
       false},
      {"no answer on a kept connection", ERROR_WINHTTP_INVALID_SERVER_RESPONSE, Answered(0),
       kTransportConnectionLost, true},
      {"an answer that is no HTTP", ERROR_WINHTTP_INVALID_SERVER_RESPONSE, Answered(35),
       kTransportMalformedResponse, false},
      {"reset on a kept connection", WSAECONNRESET, Answered(0), kTransportConnectionLost, true},
      {"reset mid-answer", WSAECONNRESET, Answered(10), kTransportConnectionLost, false},
      {"reset on a new connection", ERROR_WINHTTP_CONNECTION_ERROR, Connecting(),
       kTransportConnectionLost, false},
      {"head too large", ERROR_WINHTTP_HEADER_SIZE_OVERFLOW, Answered(9000),
       kTransportResponseHeadTooLarge, false},
      {"bad URL", ERROR_WINHTTP_INVALID_URL, {}, kTransportBadUrl, false},
      {"out of memory", ERROR_NOT_ENOUGH_MEMORY, {}, kTransportOutOfMemory, false},
      {"anything else", ERROR_WINHTTP_INTERNAL_ERROR, {}, kTransportFailed, false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TransportResultOfWinHttp(c.error, c.state), c.expected);
    EXPECT_EQ(IsUnansweredOnAKeptConnection(c.error, c.state), c.sentAgain);
  }
}

// Every byte, as WinHTTP may hand it over (widened by the ANSI code page, as
// Wine does, or as the code point of its value), is that byte again.
TEST(WinHttpResponseHead, HeaderBytesComeBackAsTheyWereSent) {
  for (int value = 1; value < 256; ++value) {
    SCOPED_TRACE(value);
    const char byte = static_cast<char>(value);
    std::string out;
    AppendHeadBytes(std::u16string(1, static_cast<char16_t>(value)), out);
    EXPECT_EQ(out, std::string(1, byte));
    wchar_t wide = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1) {
      out.clear();
      AppendHeadBytes(std::u16string(1, static_cast<char16_t>(wide)), out);
      EXPECT_EQ(out, std::string(1, byte)) << "as the ANSI code page widened it";
    }
  }
  if (GetACP() == 1252) {  // Wine's, where this suite runs
    std::string out;
    AppendHeadBytes(u"\u201a\u4e00", out);  // 0x82 of 1252, and a character it lacks
    EXPECT_EQ(out, "\x82?");
  }
}

}  // namespace
}  // namespace RESTClient::transport
