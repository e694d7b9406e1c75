// The module's side of the send benchmarks: one client of the module, made
// once and reused, so that its transport keeps the connection alive; each
// Get is one SendRequestWithoutBody, as a host makes it, and each
// AuthorizedGet one AuthorizedSendNoBody with a token request followed by
// GetResponseText, the same request and text with a token from the cache.
#pragma once

#include <string>

#include "restclient/IRestClient.h"
#include "restclient/ITokenRequest.h"

namespace RESTClient::bench {

class ModuleClient {
 public:
  explicit ModuleClient(const std::string& url);
  ~ModuleClient();
  ModuleClient(const ModuleClient&) = delete;
  ModuleClient& operator=(const ModuleClient&) = delete;

  // One GET; false unless the module answered success (the transport
  // missing beside the module fails every Get).
  bool Get();
  // One GET with a bearer token obtained for `request` (the first one asks
  // the token endpoint, the others find the token cached), then the text.
  bool AuthorizedGet(ITokenRequest* request);
  // Sets the client's own bearer token, which every Get then carries.
  bool SetBearerToken(const char16_t* token);
  // The response text of the last Get or AuthorizedGet (empty when there was none).
  std::u16string text() const { return text_ != nullptr ? std::u16string(text_) : u""; }

 private:
  IRestClient* client_;
  std::u16string url_;
  const char16_t* text_ = nullptr;
};

}  // namespace RESTClient::bench
