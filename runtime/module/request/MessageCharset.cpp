/*
 * Fetches the Content-Type from the transport and passes a non-empty value to ExtractCharset;
 * otherwise the caller's charset stays as it was.
 */
#include "module/request/MessageCharset.h"

#include "module/request/ContentTypeCharset.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

void ReadRequestCharset(IHttpClient& transport, HostString& charset) {
  const char16_t* contentType = nullptr;
  // The status is not looked at here; a pointer still null afterwards counts as no header.
  transport.FindRequestHeader(u"Content-Type", &contentType);
  if (contentType != nullptr && contentType[0] != 0) ExtractCharset(contentType, charset);
}

void ReadResponseCharset(IHttpClient& transport, HostString& charset) {
  const char16_t* contentType = nullptr;
  if (transport.FindResponseHeader(u"Content-Type", &contentType) == kStatusSuccess &&
      contentType != nullptr && contentType[0] != 0) {
    ExtractCharset(contentType, charset);
  }
}

}  // namespace RESTClient
