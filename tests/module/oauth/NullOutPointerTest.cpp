// A host may pass a null out pointer. An operation that still has a result
// to report (a status, a response kept for the getters, a token kept by the
// module) runs and writes nothing through it; a getter whose only output is
// the pointer answers -1 and changes nothing.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "restclient/StatusCodes.h"
#include "support/fakes/FakeOAuth.h"

namespace RESTClient::test {
namespace {

using NullOutPointers = OAuthFlow;

// The host's object is only ever passed on.
IDataBoundObject* const kObject = reinterpret_cast<IDataBoundObject*>(0x1000);

struct RunningCase {
  const char* operation;
  std::function<int32_t(IRestClient&, ITokenRequest&)> call;
  std::string transportCall;  // what the transport was asked to do; empty: nothing
  int tokenExchanges;         // token requests made by the call
};

TEST_F(NullOutPointers, OperationsWithAResultStillRun) {
  FakeDelegate delegate;
  client->SetDelegate(&delegate);
  const WideString url(u"http://h/items");
  const RunningCase cases[] = {
      {"SendPostRequest",
       [](IRestClient& c, ITokenRequest&) {
         return c.SendPostRequest(u"http://h/", u"x", nullptr);
       },
       "SendText", 0},
      {"SendRequestWithBody",
       [](IRestClient& c, ITokenRequest&) {
         return c.SendRequestWithBody(u"PUT", u"http://h/", u"x", nullptr);
       },
       "SendText", 0},
      {"SendRequestWithoutBody",
       [](IRestClient& c, ITokenRequest&) {
         return c.SendRequestWithoutBody(u"GET", u"http://h/", nullptr);
       },
       "SendNoBody", 0},
      {"SubmitObjectText",
       [&url](IRestClient& c, ITokenRequest&) { return c.SubmitObjectText(url, nullptr, kObject); },
       "SendText", 0},
      {"SubmitDataB",
       [&url](IRestClient& c, ITokenRequest&) {
         return c.SubmitDataB(url, nullptr, kObject, 1, 2);
       },
       "SendText", 0},
      {"RequestAccessToken",
       [](IRestClient& c, ITokenRequest& r) { return c.RequestAccessToken(&r, nullptr); }, "", 1},
  };
  for (const RunningCase& c : cases) {
    SCOPED_TRACE(c.operation);
    transport->responseBody = "a body to decode";
    transport->calls.clear();
    const int exchangesBefore = Script().exchanges;
    EXPECT_EQ(c.call(*client, request), kStatusSuccess);
    if (!c.transportCall.empty()) {
      EXPECT_NE(std::find(transport->calls.begin(), transport->calls.end(), c.transportCall),
                transport->calls.end());
      // The response was read and decoded all the same; the getters have it.
      const char16_t* text = nullptr;
      ASSERT_EQ(client->GetResponseText(&text), kStatusSuccess);
      EXPECT_EQ(std::u16string(text), u"a body to decode");
    }
    EXPECT_EQ(Script().exchanges - exchangesBefore, c.tokenExchanges);
  }
}

TEST_F(NullOutPointers, GettersWhoseOnlyOutputIsThePointerAnswerFailure) {
  transport->responseBody = "the body";
  const char16_t* kept = nullptr;
  ASSERT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &kept), kStatusSuccess);
  ASSERT_NE(kept, nullptr);

  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  const struct {
    const char* operation;
    std::function<int32_t()> call;
  } cases[] = {
      {"GetResponseBody(null, null)", [&] { return client->GetResponseBody(nullptr, nullptr); }},
      {"GetResponseBody(bytes, null)", [&] { return client->GetResponseBody(&bytes, nullptr); }},
      {"GetResponseBody(null, length)", [&] { return client->GetResponseBody(nullptr, &length); }},
      {"GetResponseTextAs(null, UTF-8)", [&] { return client->GetResponseTextAs(nullptr, 2); }},
      {"GetResponseText(null)", [&] { return client->GetResponseText(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    transport->calls.clear();
    EXPECT_EQ(c.call(), kStatusFailed);
    EXPECT_EQ(transport->calls, std::vector<std::string>{}) << "nothing is read";
    // The text from the send is still the client's, unchanged.
    EXPECT_EQ(std::u16string(kept), u"the body");
  }
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(length, 0u);
}

}  // namespace
}  // namespace RESTClient::test
