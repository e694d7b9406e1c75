#include "COAuthClient.h"

#include <utility>

#include "CTokenResponse.h"
#include "OAuthGuard.h"
#include "TokenAnswer.h"
#include "TokenEndpoint.h"
#include "TokenRequestFields.h"
#include "TokenRequestForm.h"
#include "restclient/Export.h"
#include "restclient/OAuthFailure.h"

namespace RESTClient {

namespace {

int32_t Send(ITokenRequest& request, ITokenResponse*& response) {
  oauth::TokenRequestFields fields;
  int32_t result = oauth::ReadTokenRequest(request, fields);
  if (result != 1) return result;
  oauth::EndpointRequest exchange;
  oauth::SecretTexts secrets;
  result = oauth::BuildEndpointRequest(fields, exchange, secrets);
  if (result != 1) return result;
  oauth::EndpointAnswer answer;
  result = oauth::PostToTokenEndpoint(exchange, answer);
  if (result != 1) return result;
  oauth::TokenAnswer read;
  result = oauth::ReadTokenAnswer(answer, secrets, read);
  if (result != 1) return result;
  response = CTokenResponse::Create(std::move(read));
  return response != nullptr ? 1 : kOAuthOutOfMemory;
}

}  // namespace

COAuthClient& COAuthClient::Instance() noexcept {
  static COAuthClient client;
  return client;
}

int32_t COAuthClient::SendTokenRequest(ITokenRequest* request, ITokenResponse** response) noexcept {
  if (request == nullptr || response == nullptr) return kOAuthInvalidArgument;
  return oauth::Guarded([&]() -> int32_t {
    ITokenResponse* made = nullptr;
    const int32_t result = Send(*request, made);
    if (result == 1) *response = made;
    return result;
  });
}

}  // namespace RESTClient

RESTCLIENT_ENTRY RESTClient::IOAuthClient* RESTCLIENT_CALL CreateOAuthClient() noexcept {
  return &RESTClient::COAuthClient::Instance();
}
