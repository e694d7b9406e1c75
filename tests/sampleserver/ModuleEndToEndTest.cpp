// The real module against the sample server, as the demo uses them:
// token-authorized retrievals into a DataTable, a changed row submitted
// back, gzip undone and charsets decoded.
#include <gtest/gtest.h>

#include <string>

#include "InProcessServer.h"
#include "datatable/DataTable.h"
#include "platform/TickCount.h"
#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "support/WideText.h"
#include "tokenrequest/TokenRequest.h"

namespace RESTClient::sampleserver::test {
namespace {

using RESTClient::test::FromAscii;
using RESTClient::test::ToUtf8;
using std::chrono::milliseconds;

uint32_t scriptedTick = 0;
uint32_t ScriptedTick() {
  return scriptedTick;
}

class ModuleEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    client = CreateRestClient();
    ASSERT_NE(client, nullptr);
    client->SetDelegate(client);
    credentials.setTokenLocation(FromAscii(server.url("/oauth/token")));
    credentials.setGrantType(u"client_credentials");
    credentials.setClientId(u"app");
    credentials.setClientSecret(u"s3cret:+%& x");
  }
  void TearDown() override {
    if (client != nullptr) client->Destroy();
    platform::SetTickSource(nullptr);
  }

  int32_t Retrieve(DataTable& table, const std::string& path, host::TokenRequest* request) {
    return client->RetrieveGet(&table, WideString(FromAscii(server.url(path))), request);
  }
  // The body of a GET as the module decodes it, in UTF-8.
  std::string TextOf(const std::string& path) {
    const char16_t* text = nullptr;
    const int32_t status =
        client->SendRequestWithoutBody(u"GET", FromAscii(server.url(path)).c_str(), &text);
    EXPECT_EQ(status, kStatusSuccess) << path;
    return text != nullptr ? ToUtf8(text) : "";
  }

  InProcessServer server;
  IRestClient* client = nullptr;
  host::TokenRequest credentials;
};

TEST_F(ModuleEndToEnd, TwentyRetrievalsCostOneTokenExchange) {
  const std::string expected = server.get("/items").body;
  for (int i = 0; i < 20; ++i) {
    DataTable table;
    ASSERT_EQ(Retrieve(table, "/protected/items", &credentials), kStatusSuccess) << i;
    EXPECT_EQ(ParsedJson(ToUtf8(client->ExportObjectText(&table))), ParsedJson(expected)) << i;
  }
  const Json stats = ParsedJson(TextOf("/stats"));
  EXPECT_EQ(stats["token_exchanges"], 1);
  EXPECT_EQ(stats["tokens_issued"], 1);
  EXPECT_EQ(stats["protected_requests"], 20);
  // Without a token request the resource refuses.
  DataTable table;
  EXPECT_EQ(Retrieve(table, "/protected/items", nullptr), kStatusFailed);
  EXPECT_EQ(client->GetResponseStatusCode(), 401);
}

TEST_F(ModuleEndToEnd, BodyAuthenticationAndThePasswordGrant) {
  credentials.setClientAuthentication(kClientAuthenticationBody);
  DataTable table;
  ASSERT_EQ(Retrieve(table, "/protected/items", &credentials), kStatusSuccess);

  host::TokenRequest login;
  login.setTokenLocation(FromAscii(server.url("/oauth/token")));
  login.setGrantType(u"password");
  login.setClientId(u"public");
  login.setUserName(u"alice");
  login.setPassword(u"wonder land");
  login.setScope(u"items:read items:write");
  ASSERT_EQ(Retrieve(table, "/protected/items/3", &login), kStatusSuccess);
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(server.stats().tokenExchanges, 2u);

  login.setPassword(u"wonderland");
  const char16_t* token = nullptr;
  EXPECT_EQ(client->RequestAccessToken(&login, &token), kStatusInvalidGrant);
  login.setPassword(u"wonder land");
  login.setScope(u"items:admin");
  EXPECT_EQ(client->RequestAccessToken(&login, &token), kStatusInvalidScope);
}

TEST_F(ModuleEndToEnd, AnExpiredTokenIsReplaced) {
  scriptedTick = 100000;
  platform::SetTickSource(&ScriptedTick);
  credentials.setClientId(u"brief");
  credentials.setClientSecret(u"brief-secret");
  DataTable table;
  ASSERT_EQ(Retrieve(table, "/protected/items", &credentials), kStatusSuccess);

  // The client renews an 8 s token in good time, before the server sees it end.
  scriptedTick += 7000;
  server.advanceClock(milliseconds(7000));
  ASSERT_EQ(Retrieve(table, "/protected/items", &credentials), kStatusSuccess);
  EXPECT_EQ(server.stats().tokenExchanges, 2u);
  EXPECT_EQ(server.stats().protectedRequests, 2u);

  // A token that ended on the server while the client still holds it: one
  // 401, then a new token.
  server.advanceClock(milliseconds(9000));
  ASSERT_EQ(Retrieve(table, "/protected/items", &credentials), kStatusSuccess);
  EXPECT_EQ(server.stats().tokenExchanges, 3u);
  EXPECT_EQ(server.stats().protectedRequests, 4u);
}

TEST_F(ModuleEndToEnd, AChangedRowIsSubmittedBack) {
  DataTable table;
  ASSERT_EQ(Retrieve(table, "/items", nullptr), kStatusSuccess);
  EXPECT_EQ(table.RowCount(), 4);
  const int32_t price = table.FindColumn(u"price");
  ASSERT_GE(price, 0);
  ASSERT_TRUE(table.SetNumber(0, price, 2.9));
  // The changed row as an object (option 4), changed rows only (state 1).
  const char16_t* out = nullptr;
  ASSERT_EQ(client->SubmitDataD(WideString(FromAscii(server.url("/items/1"))), &out, &table, 0, 0,
                                4, 0, -1, 1),
            kStatusSuccess);
  EXPECT_EQ(client->GetResponseStatusCode(), 200);
  EXPECT_EQ(ParsedJson(server.get("/items/1").body)["price"], 2.9);

  // The same row as an array of one, with a JSON Content-Type.
  ASSERT_TRUE(table.SetString(0, table.FindColumn(u"name"), u"Caf\u00e9 au lait"));
  ASSERT_EQ(client->SetRequestHeader(WideString(u"Content-Type"),
                                     WideString(u"application/json; charset=UTF-8"), 1),
            kStatusSuccess);
  ASSERT_EQ(client->SubmitDataB(WideString(FromAscii(server.url("/items/1"))), &out, &table, 0, 0),
            kStatusSuccess);
  EXPECT_EQ(client->GetResponseStatusCode(), 200);
  EXPECT_EQ(ParsedJson(server.get("/items/1").body)["name"], "Caf\u00e9 au lait");
}

TEST_F(ModuleEndToEnd, CharsetsAndGzipAreUndone) {
  const Json items = ParsedJson(server.get("/items").body);
  const Json japanese = ParsedJson(server.get("/items/3").body);
  ASSERT_EQ(client->SetRequestHeader(WideString(u"Accept-Encoding"), WideString(u"gzip"), 1),
            kStatusSuccess);
  EXPECT_EQ(ParsedJson(TextOf("/items")), items);
  EXPECT_EQ(client->GetResponseHeader(WideString(u"Content-Encoding")), u"gzip");
  for (const char* charset : {"UTF-8", "ISO-8859-1", "UTF-16"}) {
    EXPECT_EQ(ParsedJson(TextOf(std::string("/items?charset=") + charset)), items) << charset;
  }
  // The module reads Shift_JIS by the JIS X 0208 table, 0x5C as a yen sign:
  // an item without escapes reads back whole.
  EXPECT_EQ(ParsedJson(TextOf("/items/3?charset=Shift_JIS")), japanese);
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
