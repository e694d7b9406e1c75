// Eight clients on eight threads at once, one client per thread, as the
// module allows: each is made, used and destroyed on its own thread, all
// starting together. Each round of a thread sends a text body in a named
// charset, receives a gzip body in another, retrieves rows into a DataTable
// with a cached token, asks for a fresh token, and checks that the token
// text it was handed stays intact while the other threads ask for theirs.
// Half the threads share one token request's credentials (one cache entry),
// the others have their own. Every result is checked on the main thread.
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "ResourceAndTokenServer.h"
#include "datatable/DataTable.h"
#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "support/WideText.h"
#include "tokenrequest/TokenRequest.h"

namespace RESTClient::test {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 20;

// What one thread saw; empty when everything was as expected.
using Findings = std::vector<std::string>;

class ThreadRun {
 public:
  ThreadRun(int index, const ResourceAndTokenServer& server, std::barrier<>& start)
      : index_(index), server_(server), start_(start) {
    credentials_.setTokenLocation(FromAscii(server.url("/token")));
    credentials_.setGrantType(u"client_credentials");
    // Threads 0 to 3 share one cache entry, the others have one each.
    credentials_.setClientId(index < kThreads / 2 ? u"shared"
                                                  : FromAscii("own-" + std::to_string(index)));
    credentials_.setClientSecret(u"secret");
  }

  Findings Run() {
    start_.arrive_and_wait();  // every client is made at the same moment
    IRestClient* client = CreateRestClient();
    if (client == nullptr) return {"no client"};
    client->SetDelegate(client);
    for (int round = 0; round < kRounds; ++round) Round(*client, round);
    start_.arrive_and_wait();  // and destroyed at the same moment
    client->Destroy();
    return findings_;
  }

 private:
  void Check(bool ok, const std::string& what, int round) {
    if (!ok) {
      findings_.push_back("thread " + std::to_string(index_) + " round " + std::to_string(round) +
                          ": " + what);
    }
  }

  void Round(IRestClient& client, int round) {
    const std::u16string body =
        FromAscii("thread " + std::to_string(index_) + " round " + std::to_string(round)) +
        u" \u00fc\u20ac";
    const char16_t* out = nullptr;

    // A text body in UTF-8, echoed back.
    Check(client.SetRequestHeader(WideString(u"Content-Type"),
                                  WideString(u"text/plain; charset=utf-8"), 1) == kStatusSuccess,
          "Content-Type not set", round);
    Check(client.SendRequestWithBody(u"POST", FromAscii(server_.url("/echo")).c_str(), body.c_str(),
                                     &out) == kStatusSuccess,
          "echo failed", round);
    Check(out != nullptr && std::u16string(out) == body,
          "echo came back as " + (out ? ToUtf8(out) : "<null>"), round);
    client.ClearRequestHeaders();

    // A gzip body in ISO-8859-1.
    out = nullptr;
    Check(client.SendRequestWithoutBody(u"GET", FromAscii(server_.url("/greeting")).c_str(),
                                        &out) == kStatusSuccess,
          "greeting failed", round);
    Check(out != nullptr && std::u16string(out) == u"Gr\u00fc\u00dfe",
          "greeting came as " + (out ? ToUtf8(out) : "<null>"), round);

    // A retrieval with a token from the process-wide cache.
    DataTable table;
    const int32_t retrieved =
        client.RetrieveGet(&table, WideString(FromAscii(server_.url("/items"))), &credentials_);
    Check(retrieved == kStatusSuccess, "retrieval gave " + std::to_string(retrieved), round);
    Check(table.RowCount() == 2 && table.ColumnCount() == 2,
          "retrieval made " + std::to_string(table.RowCount()) + " rows", round);

    // A fresh token: its text stays this thread's until its next request.
    const int32_t requested = client.RequestAccessToken(&credentials_, &token_);
    Check(requested == kStatusSuccess && token_ != nullptr,
          "token request gave " + std::to_string(requested), round);
    if (token_ != nullptr) {
      const std::u16string copy(token_);
      Check(copy.rfind(u"tok-", 0) == 0, "token " + ToUtf8(copy), round);
      std::this_thread::yield();  // let the others ask for theirs
      Check(std::u16string(token_) == copy, "the token text changed under the thread", round);
    }
  }

  const int index_;
  const ResourceAndTokenServer& server_;
  std::barrier<>& start_;
  host::TokenRequest credentials_;
  const char16_t* token_ = nullptr;
  Findings findings_;
};

TEST(ClientsOnThreads, SendRetrieveAndRequestTokensAtOnce) {
  ResourceAndTokenServer server;
  std::barrier<> start(kThreads);
  std::vector<std::unique_ptr<ThreadRun>> runs;
  std::array<Findings, kThreads> findings;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) runs.push_back(std::make_unique<ThreadRun>(i, server, start));
  for (size_t i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] { findings[i] = runs[i]->Run(); });
  }
  for (std::thread& thread : threads) thread.join();

  for (size_t i = 0; i < kThreads; ++i) {
    EXPECT_TRUE(findings[i].empty())
        << findings[i].size() << " findings, the first: " << findings[i].front();
  }
  // Every retrieval found a token the server had issued, and every token
  // request reached the endpoint; cached tokens spared the rest.
  EXPECT_EQ(server.refusals(), 0);
  EXPECT_GE(server.tokenExchanges(), kThreads * kRounds);
  EXPECT_LE(server.tokenExchanges(), kThreads * kRounds + kThreads);
}

}  // namespace
}  // namespace RESTClient::test
