// What the OAuth component tests share: the real component loaded from its
// built file, a loopback token endpoint and a token request aimed at it for
// every test, and helpers to send and to read responses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "TokenRequest.h"
#include "module/components/IOAuthClient.h"
#include "restclient/OAuthFailure.h"
#include "support/LoopbackServer.h"

namespace RESTClient::test {

// The factory of the built tqoauth190 library (dlopen once per process).
CreateOAuthClientFunction OAuthFactory();

struct ResponseReleaser {
  void operator()(ITokenResponse* response) const noexcept { response->ReleaseResponse(); }
};
using ResponsePointer = std::unique_ptr<ITokenResponse, ResponseReleaser>;

using ResponseText = int32_t (ITokenResponse::*)(const char16_t**) noexcept;

// A text of the response; nullopt when the getter answers -1 with null.
// Fails the test when result and text disagree.
std::optional<std::u16string> TextOf(ITokenResponse& response, ResponseText getter);

// Each byte as one UTF-16 unit (ASCII texts).
std::u16string Widen(std::string_view ascii);

// A JSON answer with Content-Type application/json.
ScriptedResponse JsonAnswer(int status, std::string body);

class OAuthTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Sends `tokenRequest` through the component. On 1 the response is in
  // `response`; on any other result the test fails if one was written.
  int32_t Send(ITokenRequest& tokenRequest, ResponsePointer& response);
  // Sends `request` and expects a response.
  ResponsePointer SendForResponse();
  // Sends `request`, expects the failure `expected`, and no traffic when
  // `reachesServer` is false.
  void ExpectFailure(int32_t expected, bool reachesServer);

  // A token request with nothing set but the token location.
  host::TokenRequest FreshRequest(std::string_view path = "/token") const;
  // The token endpoint's URL for `path`, as UTF-16.
  std::u16string EndpointUrl(std::string_view path = "/token") const;

  LoopbackServer server;
  IOAuthClient* client = nullptr;
  // A password grant to the loopback token endpoint, set up afresh per test.
  host::TokenRequest request;
};

}  // namespace RESTClient::test
