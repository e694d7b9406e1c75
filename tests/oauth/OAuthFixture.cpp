/*
 * Loads the OAuth library once per process and gives each test a new client and a filled-in
 * password request aimed at the loopback server. Tests queue an answer, then send through
 * SendForResponse when they expect success or ExpectFailure when they expect a failure value. Both
 * go through Send, which also checks that the response pointer is written exactly when the result
 * is 1. TextOf applies a similar rule to the getters of a response.
 */
#include "OAuthFixture.h"

#include <cstdlib>

#include "support/Environment.h"
#include "support/LibraryEntry.h"

namespace RESTClient::test {

namespace {

// The loopback server must be reached directly, whatever the environment
// says about proxies.
void IsolateEnvironment() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
    UnsetEnvironment(name);
  }
}

// Stands for "no response written": never dereferenced.
ITokenResponse* NotWritten() {
  // The address of a static is unique and not null, so an untouched pointer can be told from one
  // set to null.
  static char marker;
  return reinterpret_cast<ITokenResponse*>(&marker);
}

}  // namespace

CreateOAuthClientFunction OAuthFactory() {
  // Initialised on the first call only, with the proxy variables removed before the library is
  // loaded. Later calls get the same result, even a null one.
  static CreateOAuthClientFunction factory = []() -> CreateOAuthClientFunction {
    IsolateEnvironment();
    return LoadLibraryEntry<CreateOAuthClientFunction>(TQOAUTH_PATH, "CreateOAuthClient");
  }();
  return factory;
}

std::optional<std::u16string> TextOf(ITokenResponse& response, ResponseText getter) {
  const char16_t* text = nullptr;
  const int32_t result = (response.*getter)(&text);
  // A getter may give 1 with a text or -1 with null; other combinations fail the test.
  if (result == 1) {
    EXPECT_NE(text, nullptr) << "1 without a text";
    if (text != nullptr) return std::u16string(text);
  } else {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(text, nullptr) << "a text with result " << result;
  }
  return std::nullopt;
}

std::u16string Widen(std::string_view ascii) {
  // Each byte becomes one UTF-16 unit, which is right for ASCII only.
  return std::u16string(ascii.begin(), ascii.end());
}

ScriptedResponse JsonAnswer(int status, std::string body) {
  return ScriptedResponse::Text(status, std::move(body), "application/json");
}

void OAuthTest::SetUp() {
  const CreateOAuthClientFunction factory = OAuthFactory();
  ASSERT_NE(factory, nullptr);
  client = factory();
  ASSERT_NE(client, nullptr);
  request.setTokenLocation(EndpointUrl());
  request.setGrantType(u"password");
  request.setUserName(u"alice");
  request.setPassword(u"wonderland");
}

int32_t OAuthTest::Send(ITokenRequest& tokenRequest, ResponsePointer& response) {
  ITokenResponse* raw = NotWritten();
  const int32_t result = client->SendTokenRequest(&tokenRequest, &raw);
  if (result == 1) {
    EXPECT_NE(raw, NotWritten());
    EXPECT_NE(raw, nullptr);
    // The marker must not get into the owning pointer, which would try to release it.
    response.reset(raw != NotWritten() ? raw : nullptr);
  } else {
    EXPECT_EQ(raw, NotWritten()) << "a response was written with result " << result;
    response.reset();
  }
  return result;
}

ResponsePointer OAuthTest::SendForResponse() {
  ResponsePointer response;
  const int32_t result = Send(request, response);
  EXPECT_EQ(result, 1) << OAuthFailureText(result);
  return response;
}

void OAuthTest::ExpectFailure(int32_t expected, bool reachesServer) {
  ResponsePointer response;
  const int32_t result = Send(request, response);
  const char* text = OAuthFailureText(result);
  EXPECT_EQ(result, expected) << (text != nullptr ? text : "not a result of the component");
  if (!reachesServer) {
    // This counts from the start of the test, so false fits only when nothing was sent to the
    // server before.
    EXPECT_EQ(server.requestCount(), 0u);
  }
}

host::TokenRequest OAuthTest::FreshRequest(std::string_view path) const {
  // The grant type is left unset; callers choose it.
  host::TokenRequest fresh;
  fresh.setTokenLocation(EndpointUrl(path));
  return fresh;
}

std::u16string OAuthTest::EndpointUrl(std::string_view path) const {
  return Widen(server.url(path));
}

}  // namespace RESTClient::test
