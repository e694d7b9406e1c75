// The WinHTTP session of one transport object and its connection handles,
// one per host and port: the requests of the object go through them, so
// that WinHTTP keeps a connection alive from one request to the next. The
// TLS minimum is a setting of the session: when it changes, the session
// and its connections are made anew.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HttpUrl.h"
#include "WinHttpHandle.h"

namespace RESTClient::transport {

class WinHttpSession {
 public:
  WinHttpSession() = default;
  WinHttpSession(const WinHttpSession&) = delete;
  WinHttpSession& operator=(const WinHttpSession&) = delete;

  // Opens the session with the default TLS minimum; false when WinHTTP
  // cannot.
  bool Open() noexcept;

  // The connection handle for the URL's host and port under this TLS
  // minimum (a kTlsMinimum* value); null when WinHTTP refused, with
  // GetLastError() saying why (ERROR_WINHTTP_SECURE_FAILURE: the system
  // offers no TLS version at or above the minimum). May throw
  // std::bad_alloc.
  HINTERNET ConnectionTo(const HttpUrlParts& url, int32_t tlsMinimum);

 private:
  struct Connection {
    std::string host;
    uint16_t port;
    WinHttpHandle handle;
  };

  bool Reopen(int32_t tlsMinimum) noexcept;

  // Connections first: they end before the session.
  std::vector<Connection> connections_;
  WinHttpHandle session_;
  int32_t tlsMinimum_ = 0;
};

}  // namespace RESTClient::transport
