#include "COAuthClient.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "CTokenResponse.h"
#include "ErrorText.h"
#include "OAuthGuard.h"
#include "TokenAnswer.h"
#include "TokenEndpoint.h"
#include "TokenRequestFields.h"
#include "TokenRequestForm.h"
#include "restclient/Export.h"
#include "restclient/OAuthFailure.h"
#include "restclient/TransportOptions.h"
#include "settings/SecondsVariable.h"
#include "trace/TraceFacts.h"

namespace RESTClient {

namespace {

// The error code of an error text ("invalid_client: ..."), when it is a
// registered one; else empty.
std::string RegisteredCode(const std::optional<std::u16string>& error) {
  if (!error) return "";
  std::string code;
  for (const char16_t unit : *error) {
    if (unit == u':' || unit > 0x7F) break;
    code.push_back(static_cast<char>(unit));
  }
  return oauth::IsRegisteredErrorCode(code) ? code : "";
}

// What the token endpoint answered, for a host that traces the exchange.
void TellAnswer(int32_t httpStatus, const oauth::TokenAnswer& read) noexcept {
  const trace::TraceFile file = trace::TraceFile::FromEnvironment();
  if (!file.enabled()) return;
  try {
    const std::string code = RegisteredCode(read.error);
    file.Append(trace::kTokenEndpointFact,
                std::to_string(httpStatus) + (code.empty() ? "" : " " + code));
  } catch (...) {
    // Without memory the fact is lost; the answer stands.
  }
}

int32_t Send(ITokenRequest& request, ITokenResponse*& response) {
  oauth::TokenRequestFields fields;
  int32_t result = oauth::ReadTokenRequest(request, fields);
  if (result != 1) return result;
  oauth::EndpointRequest exchange;
  oauth::SecretTexts secrets;
  result = oauth::BuildEndpointRequest(fields, exchange, secrets);
  if (result != 1) return result;
  // Read for each token request, as the environment has it now, by the
  // transport's rules: the same variable limits connecting for both.
  exchange.connectTimeoutSeconds =
      settings::ConnectTimeoutSecondsOf(std::getenv(kTransportConnectTimeoutVariable));
  oauth::EndpointAnswer answer;
  result = oauth::PostToTokenEndpoint(exchange, answer);
  if (result != 1) return result;
  oauth::TokenAnswer read;
  result = oauth::ReadTokenAnswer(answer, secrets, read);
  TellAnswer(answer.status, read);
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
