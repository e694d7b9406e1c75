// Token-authorized retrievals through the real module, OAuth component and
// transport: a token endpoint and a protected resource on the loopback
// server, and a DataTable that receives the rows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "datatable/DataTable.h"
#include "platform/TickCount.h"
#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "support/LoopbackServer.h"
#include "support/SentHeaderLines.h"
#include "support/WideText.h"
#include "tokenrequest/TokenRequest.h"

namespace RESTClient {
namespace {

using test::HeaderField;
using test::RecordedRequest;
using test::ScriptedResponse;

// The tick source is a plain function pointer and cannot carry state, so the time it reports lives
// in this global. It counts milliseconds.
uint32_t scriptedTick = 0;
uint32_t ScriptedTick() {
  return scriptedTick;
}

// Splits a form body at each ampersand and then at the first equals sign, and decodes the values
// but not the names. A repeated name keeps its last value, and a name without an equals sign gets
// an empty one.
std::map<std::string, std::string> FormFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // The last pair has no ampersand after it, so end becomes body.size() and start moves one past
  // it, which ends the loop. An empty body still takes one pass and stores an empty name.
  while (start <= body.size()) {
    const size_t end = std::min(body.find('&', start), body.size());
    const std::string pair = body.substr(start, end - start);
    const size_t equals = pair.find('=');
    std::string name = pair.substr(0, equals);
    std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    std::string decoded;
    for (size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '+') {
        decoded += ' ';
      } else if (value[i] == '%' && i + 2 < value.size()) {
        // Two characters must follow the percent sign: in "%20" at i = 0, 2 < 3 holds and a blank
        // results. A cut-off "%2" is copied as it stands.
        decoded += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
        // Together with the loop's own increment this steps over all three characters of the
        // escape.
        i += 2;
      } else {
        decoded += value[i];
      }
    }
    fields[name] = decoded;
    start = end + 1;
  }
  return fields;
}

ScriptedResponse Json(int status, const std::string& body) {
  return ScriptedResponse::Text(status, body, "application/json");
}

// An authorization server and a resource server in one: tokens from
// /token, rows from /items for the bearer of the current token.
class Servers {
 public:
  // The handler keeps a pointer to this object, so requests may arrive only while it lives. The
  // fixture destroys its client in TearDown, before its members go.
  explicit Servers(test::LoopbackServer& server) {
    server.setHandler([this](const RecordedRequest& request) { return Answer(request); });
  }
  int tokenExchanges() {
    std::lock_guard<std::mutex> lock(mutex_);
    return exchanges_;
  }
  // From here on /items refuses any bearer until the next exchange, while the client's cache still
  // holds the old token. The exchange count stays, so the successor gets a new number.
  void RevokeTokens() {
    std::lock_guard<std::mutex> lock(mutex_);
    current_.clear();
  }
  // Goes into the JSON reply without quotes, so it must be the text of a number. Set it before the
  // send that is to fetch the token.
  std::string expiresIn = "3600";

 private:
  ScriptedResponse Answer(const RecordedRequest& request) {
    // Held for the whole answer, including the call to Token. Token therefore must not lock again,
    // since std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(mutex_);
    if (request.path() == "/token") return Token(request);
    if (request.path() == "/items") {
      // The check for an empty token matters after a revocation, when the comparison would
      // otherwise be against a bare "Bearer ".
      if (!current_.empty() && request.header("Authorization") == "Bearer " + current_) {
        return Json(200, R"([{"id":1,"name":"desk"},{"id":2,"name":"lamp"}])");
      }
      ScriptedResponse denied = Json(401, R"({"error":"invalid_token"})");
      denied.headers.push_back({"WWW-Authenticate", "Bearer error=\"invalid_token\""});
      return denied;
    }
    // The /plain path of the header test ends here too. That test looks at what was sent, and a
    // 404 does not make the send fail.
    return ScriptedResponse::Status(404);
  }

  ScriptedResponse Token(const RecordedRequest& request) {
    // Counted before any check, so refused exchanges count as well and use up a token number.
    ++exchanges_;
    auto fields = FormFields(request.body);
    // Comes before the grant checks, so the admin scope is refused even with a correct login.
    if (fields["scope"] == "admin") return Json(400, R"({"error":"invalid_scope"})");
    if (fields["grant_type"] == "client_credentials") {
      // "id:secret", Basic (RFC 6749 2.3.1)
      if (request.header("Authorization") != "Basic aWQ6c2VjcmV0") {
        return Json(401, R"({"error":"invalid_client"})");
      }
    } else if (fields["grant_type"] == "password") {
      // The blank in the password makes the match depend on form decoding. The comparison is
      // case-sensitive.
      if (fields["username"] != "alice" || fields["password"] != "wonder land") {
        return Json(400, R"({"error":"invalid_grant","error_description":"bad login"})");
      }
    } else {
      return Json(400, R"({"error":"unsupported_grant_type"})");
    }
    // The number tells a renewed token from a cached one: the first exchange gives tok-1, the
    // second tok-2. Issuing a token makes the server refuse the one before it.
    current_ = "tok-" + std::to_string(exchanges_);
    return Json(200, R"({"access_token":")" + current_ +
                         R"(","token_type":"Bearer","expires_in":)" + expiresIn + "}");
  }

  std::mutex mutex_;
  int exchanges_ = 0;
  std::string current_;
};

class OAuthOverHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    client = CreateRestClient();
    ASSERT_NE(client, nullptr);
    client->SetDelegate(client);
    credentials.setTokenLocation(test::FromAscii(server.url("/token")));
    credentials.setGrantType(u"client_credentials");
    credentials.setClientId(u"id");
    credentials.setClientSecret(u"secret");
  }
  void TearDown() override {
    if (client != nullptr) client->Destroy();
    // Takes the scripted clock out again even when an assertion ended the test early, so that it
    // does not carry over into later tests.
    platform::SetTickSource(nullptr);
  }
  int32_t RetrieveItems(DataTable& into, host::TokenRequest& request) {
    return client->RetrieveGet(&into, WideString(test::FromAscii(server.url("/items"))), &request);
  }

  test::LoopbackServer server;
  // Must follow server, because members are built in declaration order and this one installs its
  // handler there.
  Servers servers{server};
  IRestClient* client = nullptr;
  host::TokenRequest credentials;
};

TEST_F(OAuthOverHttp, ARetrievalWithAClientCredentialsToken) {
  DataTable table;
  ASSERT_EQ(RetrieveItems(table, credentials), kStatusSuccess);
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(test::ToUtf8(client->ExportObjectText(&table)),
            R"([{"id":1,"name":"desk"},{"id":2,"name":"lamp"}])");
  // The token is not left in the client's headers.
  EXPECT_EQ(client->GetRequestHeader(WideString(u"Authorization")), u"");
  // Without a token request the resource refuses.
  DataTable other;
  // Unlike a plain send, a retrieval reports a refusing HTTP status as a failure, yet the response
  // stays readable for the status check that follows.
  EXPECT_EQ(client->RetrieveGet(&other, WideString(test::FromAscii(server.url("/items"))), nullptr),
            kStatusFailed);
  EXPECT_EQ(client->GetResponseStatusCode(), 401);
}

TEST_F(OAuthOverHttp, OneTokenExchangeForAHundredRetrievals) {
  for (int i = 0; i < 100; ++i) {
    DataTable table;
    ASSERT_EQ(RetrieveItems(table, credentials), kStatusSuccess) << i;
  }
  // The first retrieval fetched the token and the other 99 took it from the cache.
  EXPECT_EQ(servers.tokenExchanges(), 1);
  // A second client of the process shares the cache.
  IRestClient* second = CreateRestClient();
  second->SetDelegate(second);
  DataTable table;
  EXPECT_EQ(
      second->RetrieveGet(&table, WideString(test::FromAscii(server.url("/items"))), &credentials),
      kStatusSuccess);
  second->Destroy();
  EXPECT_EQ(servers.tokenExchanges(), 1);
}

TEST_F(OAuthOverHttp, ARevokedTokenIsReplacedOnce) {
  DataTable table;
  ASSERT_EQ(RetrieveItems(table, credentials), kStatusSuccess);
  servers.RevokeTokens();
  // The client cannot know of the revocation, so it sends tok-1, is refused, and fetches tok-2 and
  // repeats the request within this one call.
  ASSERT_EQ(RetrieveItems(table, credentials), kStatusSuccess);
  EXPECT_EQ(servers.tokenExchanges(), 2);
}

TEST_F(OAuthOverHttp, AShortLifetimeIsRenewedBeforeItEnds) {
  scriptedTick = 100000;
  platform::SetTickSource(&ScriptedTick);
  // The lifetime arrives with the token, so it has to be set before the first retrieval.
  servers.expiresIn = "10";
  DataTable table;
  ASSERT_EQ(RetrieveItems(table, credentials), kStatusSuccess);
  // At an age of 4999 ms the token is still used. This use must not restart its lifetime, or the
  // next step would find it fresh.
  scriptedTick += 4999;
  ASSERT_EQ(RetrieveItems(table, credentials), kStatusSuccess);
  EXPECT_EQ(servers.tokenExchanges(), 1);
  scriptedTick += 1;  // 5 s old: within the last 5 s of its 10
  ASSERT_EQ(RetrieveItems(table, credentials), kStatusSuccess);
  EXPECT_EQ(servers.tokenExchanges(), 2);
}

TEST_F(OAuthOverHttp, PasswordGrantAndTheServersErrors) {
  host::TokenRequest login;
  login.setTokenLocation(test::FromAscii(server.url("/token")));
  login.setGrantType(u"password");
  login.setUserName(u"alice");
  login.setPassword(u"wonder land");
  const char16_t* token = nullptr;
  // Success is the number 1 here, with the token's text handed back through the pointer.
  ASSERT_EQ(client->RequestAccessToken(&login, &token), 1);
  EXPECT_EQ(std::u16string(token), u"tok-1");

  // The cached tok-1 must not answer for a changed password, so this request has to reach the
  // server.
  login.setPassword(u"Wonder land");
  EXPECT_EQ(client->RequestAccessToken(&login, &token), kStatusInvalidGrant);
  DataTable table;
  // The refusal that RequestAccessToken names as an invalid grant reaches the caller of a
  // retrieval as the general kStatusNoAccessToken.
  EXPECT_EQ(RetrieveItems(table, login), kStatusNoAccessToken);

  login.setPassword(u"wonder land");
  // The login is correct again, so the refusal comes from the scope alone; a token cached without
  // a scope must not be used for it.
  login.setScope(u"admin");
  EXPECT_EQ(client->RequestAccessToken(&login, &token), kStatusInvalidScope);

  // A copy keeps the fixture's own credentials intact. The server's invalid_client answer maps to
  // the general status, not to one of its own.
  host::TokenRequest wrongSecret = credentials;
  wrongSecret.setClientSecret(u"guess");
  EXPECT_EQ(client->RequestAccessToken(&wrongSecret, &token), kStatusNoAccessToken);
}

// The Authorization line of the sends with a token request, on the wire and
// as the host reads the headers back, through a sequence of sends on one
// client: the token's line takes the place of the first Authorization line
// (whatever its spelling) at the end of the block, a send that repeats it
// leaves the host's lines as they are, and a new token, a removed one or
// the host's own shows at once.
TEST_F(OAuthOverHttp, TheAuthorizationLineOfTokenSends) {
  // A fatal assertion returns from the function it stands in, so a failure here leaves the lambda
  // but not the test.
  auto set = [this](const char16_t* name, const char16_t* value, int32_t replace) {
    ASSERT_EQ(client->SetRequestHeader(WideString(name), WideString(value), replace),
              kStatusSuccess);
  };
  const HeaderField accept{"Accept", "application/json"};
  const HeaderField before{"X-Before", "1"};
  const HeaderField after{"X-After", "2"};
  const HeaderField first{"Authorization", "Bearer tok-1"};
  const HeaderField second{"Authorization", "Bearer tok-2"};
  const HeaderField basic{"Authorization", "Basic aWQ6c2VjcmV0"};
  // One send and what it must leave behind. The change runs first, then withToken decides between
  // the fixture's credentials and a null token request.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool withToken;
    const char* path;
    std::vector<HeaderField> sent;  // the host's lines as they arrived
    int exchanges;                  // token exchanges so far
  };
  // The steps share one client and build on each other, so neither their order nor their number
  // can change freely. In the last two, the block starts as tok-2, Basic: the send drops the first
  // Authorization line and appends tok-2, giving Basic, tok-2. The next send drops Basic the same
  // way and leaves tok-2 twice.
  const Step steps[] = {
      {"the first token send",
       [&] {
         set(u"Accept", u"application/json", 0);
         set(u"X-Before", u"1", 0);
       },
       true,
       "/plain",
       {accept, before, first},
       1},
      {"the token again, from the cache", [] {}, true, "/plain", {accept, before, first}, 1},
      {"a line after the token's",
       [&] { set(u"X-After", u"2", 0); },
       true,
       "/plain",
       {accept, before, after, first},
       1},
      {"the token's value under another spelling",
       [&] { set(u"authorization", u"Bearer tok-1", 1); },
       true,
       "/plain",
       {accept, before, after, first},
       1},
      {"a refused token",
       [&] { servers.RevokeTokens(); },
       true,
       "/items",
       {accept, before, after, first},
       1},
      {"its successor", [] {}, true, "/plain", {accept, before, after, second}, 2},
      {"no token",
       [&] { ASSERT_EQ(client->SetBearerToken(nullptr), kStatusSuccess); },
       false,
       "/plain",
       {accept, before, after},
       2},
      {"the host's own token",
       [&] { ASSERT_EQ(client->SetBearerToken(u"own"), kStatusSuccess); },
       false,
       "/plain",
       {accept, before, after, {"Authorization", "Bearer own"}},
       2},
      {"the host's token with blanks at its end",
       [&] { ASSERT_EQ(client->SetBearerToken(u"own \t"), kStatusSuccess); },
       false,
       "/plain",
       {accept, before, after, {"Authorization", "Bearer own"}},
       2},
      {"the same again",
       [&] { ASSERT_EQ(client->SetBearerToken(u"own \t"), kStatusSuccess); },
       false,
       "/plain",
       {accept, before, after, {"Authorization", "Bearer own"}},
       2},
      {"a token of blanks, twice",
       [&] {
         // Trimming leaves just "Bearer" as the value. Setting it twice checks that the second
         // call finds that shortened line and does not add another.
         ASSERT_EQ(client->SetBearerToken(u" "), kStatusSuccess);
         ASSERT_EQ(client->SetBearerToken(u" "), kStatusSuccess);
       },
       false,
       "/plain",
       {accept, before, after, {"Authorization", "Bearer"}},
       2},
      {"the cached token after the host's",
       [] {},
       true,
       "/plain",
       {accept, before, after, second},
       2},
      {"a second Authorization line",
       [&] { set(u"Authorization", u"Basic aWQ6c2VjcmV0", 0); },
       true,
       "/plain",
       {accept, before, after, basic, second},
       2},
      {"the first of two lines goes, though the last holds the token",
       [] {},
       true,
       "/plain",
       {accept, before, after, second, second},
       2},
  };
  for (const Step& step : steps) {
    step.change();
    // Kept in a named string because the send receives a bare pointer to its characters.
    const std::u16string url = test::FromAscii(server.url(step.path));
    ASSERT_EQ(
        client->AuthorizedSendNoBody(u"GET", url.c_str(), step.withToken ? &credentials : nullptr),
        kStatusSuccess)
        << step.what;
    EXPECT_EQ(LinesBesidesTheTransports(server.last()), step.sent) << step.what;
    std::u16string block;
    // The same list gives the expected read-back, lines joined by CRLF with none at the end.
    // Unlike a retrieval, a token send leaves its Authorization line in the client's headers.
    for (const HeaderField& line : step.sent) {
      if (!block.empty()) block += u"\r\n";
      block += test::FromAscii(line.name + ": " + line.value);
    }
    EXPECT_EQ(client->GetRequestHeaders(), block) << step.what;
    // The refused token step stays at 1: a plain send hands back the 401 without a retry, and the
    // exchange for tok-2 happens at the following send.
    EXPECT_EQ(servers.tokenExchanges(), step.exchanges) << step.what;
  }
}

}  // namespace
}  // namespace RESTClient
