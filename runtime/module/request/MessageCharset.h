// The charsets that the Content-Type of the request and of the response
// name, as the transport holds them (see ContentTypeCharset.h).
#pragma once

#include "module/HostMemory.h"
#include "module/components/IHttpClient.h"

namespace RESTClient {

// Sets `charset` to the request's charset; leaves it when none is named.
void ReadRequestCharset(IHttpClient& transport, HostString& charset);
// Sets `charset` to the response's charset; leaves it when none is named.
void ReadResponseCharset(IHttpClient& transport, HostString& charset);

}  // namespace RESTClient
