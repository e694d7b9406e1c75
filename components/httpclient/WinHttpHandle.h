// An owned WinHTTP handle (session, connection or request): closed when
// the owner ends. Only the WinHttp* files include WinHTTP.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <type_traits>

namespace RESTClient::transport {

struct WinHttpHandleCloser {
  void operator()(void* handle) const noexcept { WinHttpCloseHandle(handle); }
};

using WinHttpHandle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, WinHttpHandleCloser>;

}  // namespace RESTClient::transport
