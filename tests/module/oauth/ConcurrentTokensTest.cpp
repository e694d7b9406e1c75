// Clients on several threads at once, one client per thread, as the module
// allows: their construction (which loads the components), token requests
// through RequestAccessToken, and token-authorized sends that hit, fill,
// expire and drop entries of the one process-wide token cache. The real
// module, transport and OAuth component talk to a loopback endpoint, so
// nothing of the test itself is shared between the threads but the server.
// A text that RequestAccessToken handed to one thread must stay readable
// while other threads ask for tokens.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/Loader.h"
#include "restclient/IRestClient.h"
#include "restclient/RestClientModule.h"
#include "support/Environment.h"
#include "support/LoopbackServer.h"
#include "tokenrequest/TokenRequest.h"

namespace RESTClient::test {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 40;

std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Tokens live 1 s (expired at their first lookup, so replaced), 60 s or
// forever (no expires_in); every third protected request is refused with
// 401, which drops the token that went with it.
ScriptedResponse Answer(const RecordedRequest& request, std::atomic<int>& issued,
                        std::atomic<int>& served) {
  if (request.path() == "/token") {
    const int number = ++issued;
    const char* lifetimes[] = {R"(,"expires_in":1)", R"(,"expires_in":60)", ""};
    return ScriptedResponse::Text(
        200,
        R"({"access_token":"tok-)" + std::to_string(number) + "\"" + lifetimes[number % 3] + "}",
        "application/json");
  }
  return ScriptedResponse::Status(++served % 3 == 0 ? 401 : 200);
}

host::TokenRequest ClientCredentials(const std::string& token, const std::string& clientId) {
  host::TokenRequest request;
  request.setTokenLocation(Widen(token));
  request.setGrantType(u"client_credentials");
  request.setClientId(Widen(clientId));
  request.setClientSecret(u"secret");
  return request;
}

TEST(ConcurrentTokens, ClientsOnSeveralThreadsShareTheTokenManagerSafely) {
  // The fakes of the other tests of this program must not be in the way.
  if (platform::GetRegisteredModuleStats(u"tqoauth190.dll").loads != 0 ||
      platform::GetRegisteredModuleStats(u"tqhttpclient190.dll").loads != 0) {
    GTEST_SKIP() << "needs a process of its own";
  }
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
    UnsetEnvironment(name);
  std::atomic<int> issued{0};
  std::atomic<int> served{0};
  LoopbackServer server;
  server.setHandler(
      [&](const RecordedRequest& request) { return Answer(request, issued, served); });
  const CreateRestClientFunction create = &CreateRestClient;

  const std::string tokenUrl = server.url("/token");
  const std::u16string resource = Widen(server.url("/r"));
  std::atomic<int> failures{0};
  // All threads make their first client at the same moment: the first
  // construction of the process loads the transport component.
  std::latch start(kThreads);
  auto work = [&](int thread) {
    // Each thread its own request objects; "shared" ones of all threads
    // have the same texts, so they share one cache entry.
    host::TokenRequest own = ClientCredentials(tokenUrl, "thread-" + std::to_string(thread));
    host::TokenRequest shared = ClientCredentials(tokenUrl, "shared");
    start.arrive_and_wait();
    for (int round = 0; round < kRounds; ++round) {
      IRestClient* client = create();
      if (client == nullptr) {
        ++failures;
        return;
      }
      const char16_t* text = nullptr;
      if (client->RequestAccessToken(&own, &text) != 1 || text == nullptr ||
          std::u16string(text).rfind(u"tok-", 0) != 0) {
        ++failures;
      }
      for (host::TokenRequest* request : {&shared, &own}) {
        if (client->AuthorizedSendNoBody(u"GET", resource.c_str(), request) != 1) ++failures;
      }
      // The text is still this thread's, whatever the others did meanwhile.
      if (std::u16string(text).rfind(u"tok-", 0) != 0) ++failures;
      client->Destroy();
    }
  };
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) threads.emplace_back(work, thread);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(served.load(), kThreads * kRounds * 2);
  // Every RequestAccessToken is an exchange, and so is at least every send
  // after a 401 or with an expired token.
  EXPECT_GE(issued.load(), kThreads * kRounds);
}

}  // namespace
}  // namespace RESTClient::test
