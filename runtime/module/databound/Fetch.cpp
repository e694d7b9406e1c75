#include "module/databound/Fetch.h"

#include "http/HttpStatus.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"

namespace RESTClient {

int32_t SendFetchRequest(IHttpClient& transport, const FetchRequest& request) noexcept {
  // A count without bytes goes to SendBytes too, which refuses it: the host
  // meant a body, so an empty POST would be the wrong request.
  if (request.count != 0) {
    return transport.SendBytes(request.method, request.url, request.bytes, request.count);
  }
  if (request.text != nullptr && request.text[0] != 0) {
    return transport.SendText(request.method, request.url, request.text, EncodingUtf8);
  }
  return transport.SendNoBody(request.method, request.url);
}

FetchResult ReadOkBody(IHttpClient& transport) noexcept {
  FetchResult result{kStatusSuccess, nullptr, 0};
  const int32_t read = transport.GetResponseBytes(&result.bytes, &result.count);
  if (read != kStatusSuccess) return {read, nullptr, 0};
  if (result.bytes == nullptr) return {kStatusFailed, nullptr, 0};
  return result;
}

FetchResult Fetch(IHttpClient& transport, const FetchRequest& request) noexcept {
  const int32_t sent = SendFetchRequest(transport, request);
  if (sent != kStatusSuccess) return {sent, nullptr, 0};
  if (transport.GetStatusCode() != http::kOk) return {kStatusFailed, nullptr, 0};
  return ReadOkBody(transport);
}

}  // namespace RESTClient
