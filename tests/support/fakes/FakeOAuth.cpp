/*
 * Answers token exchanges from a shared script, falling back to numbered tokens once the scripted
 * answers run out. The factory is registered under a module name before CreateRestClient is handed
 * out, so a client made through LoadModuleWithFakes finds the fake already in place. An exchange
 * that succeeds yields a response object owned by the caller until it is released. The fixture
 * empties the script and its counters before a test, and afterwards turns the tick source and
 * allocation switches back.
 */
#include "FakeOAuth.h"

#include "platform/Loader.h"
#include "platform/TickCount.h"
#include "restclient/SharedRuntime.h"

namespace RESTClient::test {
namespace {

class FakeTokenResponse final : public ITokenResponse {
 public:
  explicit FakeTokenResponse(TokenAnswer answer) : answer_(std::move(answer)) {}
  int32_t Reserved0() noexcept override { return -1; }
  int32_t GetTokenType(const char16_t** text) noexcept override {
    *text = u"Bearer";
    return 1;
  }
  int32_t GetRefreshToken(const char16_t**) noexcept override { return 1; }
  int32_t GetScope(const char16_t**) noexcept override { return 1; }
  // An error answer still arrives as a response object when its result is 1; just the HTTP status
  // changes to 400.
  int32_t GetHttpStatus() noexcept override { return answer_.error ? 400 : 200; }
  int32_t Reserved5() noexcept override { return -1; }
  int32_t GetAccessToken(const char16_t** token) noexcept override {
    // Without a token *token stays unwritten, so the caller must go by the -1. Otherwise the
    // pointer leads into answer_ and dies with ReleaseResponse.
    if (!answer_.token) return -1;
    *token = answer_.token->c_str();
    return 1;
  }
  int32_t Reserved7() noexcept override { return -1; }
  int32_t GetExpiresIn() noexcept override { return answer_.expiresIn; }
  int32_t GetError(const char16_t** text) noexcept override {
    // The call answers 1 either way; with no scripted error *text keeps what the caller put there.
    if (answer_.error) *text = answer_.error->c_str();
    return 1;
  }
  int32_t Reserved10() noexcept override { return -1; }
  int32_t Reserved11() noexcept override { return -1; }
  int32_t Reserved12() noexcept override { return -1; }
  void ReleaseResponse() noexcept override {
    ++Script().released;
    delete this;
  }

 private:
  TokenAnswer answer_;
};

class FakeOAuthClient final : public IOAuthClient {
 public:
  int32_t SendTokenRequest(ITokenRequest*, ITokenResponse** response) noexcept override {
    OAuthScript& script = Script();
    // Scripted answers count too, so after two of them the next made-up token is "token-3".
    ++script.exchanges;
    TokenAnswer answer;
    if (!script.answers.empty()) {
      answer = script.answers.front();
      script.answers.pop_front();
    } else {
      const std::string number = std::to_string(script.exchanges);
      answer.token = u"token-" + std::u16string(number.begin(), number.end());
    }
    // A failed exchange creates no response and leaves *response alone, so there is nothing to
    // release.
    if (answer.result != 1) return answer.result;
    *response = new FakeTokenResponse(std::move(answer));
    return 1;
  }
};

}  // namespace
}  // namespace RESTClient::test

extern "C" {
static RESTClient::IOAuthClient* FakeCreateOAuthClient() {
  static RESTClient::test::FakeOAuthClient client;
  return RESTClient::test::Script().factoryReturnsNull ? nullptr : &client;
}
}

namespace RESTClient::test {

OAuthScript& Script() {
  static OAuthScript script;
  return script;
}

CreateRestClientFunction LoadModuleWithFakes() {
  // The static's initializer runs once per process, so later fixtures reuse the registration
  // instead of repeating it.
  static const CreateRestClientFunction create = []() -> CreateRestClientFunction {
    RegisterFakeModules();
    static const platform::ModuleSymbol symbols[] = {
        {"CreateOAuthClient", reinterpret_cast<void*>(&FakeCreateOAuthClient)}};
    platform::RegisterModule({u"tqoauth190.dll", symbols, 1, nullptr, nullptr, nullptr});
    return &CreateRestClient;
  }();
  return create;
}

void OAuthFlow::SetUp() {
  const CreateRestClientFunction create = LoadModuleWithFakes();
  ASSERT_NE(create, nullptr);
  client = create();
  ASSERT_NE(client, nullptr);
  transport = &World().LastTransport();
  Script().answers.clear();
  Script().exchanges = 0;
  Script().released = 0;
  transport->sentAuthorizations.clear();
  // A client id of each test's own, so that tests run in one process share
  // no cached token.
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  request.setGrantType(u"client_credentials");
  request.setClientId(u"id-" + std::u16string(name.begin(), name.end()));
  request.setClientSecret(u"secret");
  request.setTokenLocation(u"https://auth.invalid/token");
}

void OAuthFlow::TearDown() {
  // Googletest runs TearDown even after a failed assertion in SetUp, when client may still be
  // null.
  if (client != nullptr) client->Destroy();
  platform::SetTickSource(nullptr);
  ShrFailAllAllocations(0);
  ShrAllowAllModules();
}

}  // namespace RESTClient::test
