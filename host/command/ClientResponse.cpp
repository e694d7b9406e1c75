/*
 * Copies the client's last response head into strings of its own and writes text to a stream by
 * length, so a NUL inside the text does not end it.
 */
#include "ClientResponse.h"

namespace RESTClient::host {

void Write(std::FILE* out, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

ResponseHead ReadResponseHead(IRestClient& client) {
  ResponseHead head;
  head.statusCode = client.GetResponseStatusCode();
  const WideString& statusText = client.GetResponseStatusText();
  // Copied through data and size, so the head does not depend on the client's strings afterwards.
  head.statusText.assign(statusText.data(), statusText.size());
  const WideString& headerBlock = client.GetResponseHeaders();
  head.headerBlock.assign(headerBlock.data(), headerBlock.size());
  return head;
}

}  // namespace RESTClient::host
