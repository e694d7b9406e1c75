// The two functions that the module restclientdll exports by name, and their
// pointer types for hosts that load the module at run time. On Windows the
// names in restclientdll.dll's export table are exactly "CreateRestClient"
// and "LoadIDString" (undecorated); both are RESTCLIENT_CALL, __cdecl on
// 32-bit Windows (restclient/Export.h), as are the component factories the
// module looks up by name.
#pragma once

#include <cstdint>

#include "restclient/Export.h"
#include "restclient/IRestClient.h"

namespace RESTClient {

extern "C" {

// A new client, or null when the shared runtime has no memory. A client
// whose components are missing is still returned; its operations then fail
// with their status codes.
using CreateRestClientFunction = IRestClient*(RESTCLIENT_CALL*)();

// The text of message `id` (NUL-terminated UTF-16, never null): 0 and 1 are
// the out-of-range messages of the secureProtocol properties, any other id
// gives the empty text. The text stays valid while the module is loaded.
using LoadIDStringFunction = const char16_t*(RESTCLIENT_CALL*)(int32_t id);

// The exports themselves, for hosts that link the module instead of loading
// it at run time.
RESTCLIENT_API IRestClient* RESTCLIENT_CALL CreateRestClient() noexcept;
RESTCLIENT_API const char16_t* RESTCLIENT_CALL LoadIDString(int32_t id) noexcept;

}  // extern "C"

}  // namespace RESTClient
