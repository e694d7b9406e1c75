// A scripted OAuth component, registered with the other fakes before a
// client of the module is made.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "FakeComponents.h"
#include "module/components/IOAuthClient.h"
#include "restclient/RestClientModule.h"
#include "tokenrequest/TokenRequest.h"

namespace RESTClient::test {

// One answer of the scripted authorization server.
struct TokenAnswer {
  int32_t result = 1;                   // what SendTokenRequest returns
  std::optional<std::u16string> token;  // null: GetAccessToken answers -1
  int32_t expiresIn = 3600;
  std::optional<std::u16string> error;  // null: no error
};

struct OAuthScript {
  std::deque<TokenAnswer> answers;  // taken in turn; then tokens "token-N"
  int exchanges = 0;                // SendTokenRequest calls
  int released = 0;                 // responses released
  bool factoryReturnsNull = false;
};

OAuthScript& Script();

// Registers the fakes (transport, data-bound object, compression, OAuth),
// once per process; the module's CreateRestClient.
CreateRestClientFunction LoadModuleWithFakes();

class OAuthFlow : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  IRestClient* client = nullptr;
  FakeTransport* transport = nullptr;
  host::TokenRequest request;  // client_credentials "id" / "secret"
};

}  // namespace RESTClient::test
