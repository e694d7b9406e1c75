/*
 * Sends requests for one fixed URL through a single module client and keeps the pointer to the
 * latest response text.
 */
#include "ModuleClient.h"

#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::bench {

// Widens the URL byte by byte, which holds for ASCII only.
ModuleClient::ModuleClient(const std::string& url)
    : client_(CreateRestClient()), url_(url.begin(), url.end()) {}

ModuleClient::~ModuleClient() {
  if (client_ != nullptr) client_->Destroy();
}

bool ModuleClient::Get() {
  // Cleared first, so that a failed request does not leave the previous response's pointer behind.
  text_ = nullptr;
  return client_ != nullptr &&
         client_->SendRequestWithoutBody(u"GET", url_.c_str(), &text_) == kStatusSuccess;
}

bool ModuleClient::SetBearerToken(const char16_t* token) {
  return client_ != nullptr && client_->SetBearerToken(token) == kStatusSuccess;
}

bool ModuleClient::AuthorizedGet(ITokenRequest* request) {
  text_ = nullptr;
  return client_ != nullptr &&
         client_->AuthorizedSendNoBody(u"GET", url_.c_str(), request) == kStatusSuccess &&
         client_->GetResponseText(&text_) == kStatusSuccess;
}

}  // namespace RESTClient::bench
