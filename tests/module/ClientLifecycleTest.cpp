// Construction and destruction of clients against scripted components.
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::test {
namespace {

using Events = std::vector<std::string>;

WideString Wide(const char16_t* text) {
  return WideString(text);
}

// The component only ever passes the object on; the client never reads it.
IDataBoundObject* const kObject = reinterpret_cast<IDataBoundObject*>(0x1000);
const uint8_t kBytes[] = {'[', ']'};
const WideString kUrl{u"http://h/items"};

class ClientLifecycle : public ModuleFixture {
 protected:
  // Construction must not register the fakes before a test has set the
  // switches of World(); these tests register them themselves.
  void SetUp() override { World().events.clear(); }

  const char16_t* out = nullptr;
};

TEST_F(ClientLifecycle, LoadingTheModuleAsksNoModuleCheck) {
  // No component is loaded while the module itself loads.
  EXPECT_EQ(ModuleChecksBeforeTests(), 0u);
}

TEST_F(ClientLifecycle, AllocationFailureGivesNullAndLoadsNothing) {
  REQUIRE_FRESH_PROCESS();
  RegisterFakeModules();
  ShrFailNthAllocation(1);
  EXPECT_EQ(CreateRestClient(), nullptr);
  EXPECT_EQ(World().events, Events{});
  EXPECT_EQ(ModuleChecksByTests(), 0u);
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqgridlet190.dll").loads, 0u);
}

TEST_F(ClientLifecycle, RefusedTransportLeavesAClientThatAnswersFailure) {
  REQUIRE_FRESH_PROCESS();
  RegisterFakeModules();
  ShrRefuseModule(u"TQHTTPCLIENT190.DLL");
  IRestClient* client = CreateRestClient();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(World().events, Events{});
  EXPECT_EQ(ModuleChecksByTests(), 1u);

  const WideString name = Wide(u"Accept");
  EXPECT_EQ(client->ClearRequestHeaders(), kStatusFailed);
  EXPECT_EQ(client->SetRequestHeader(name, Wide(u"a"), 0), kStatusFailed);
  EXPECT_EQ(client->SetRequestHeader(name, Wide(u"a"), 1), kStatusFailed);
  EXPECT_EQ(client->SetRequestHeaders(Wide(u"Accept: a")), kStatusFailed);
  EXPECT_EQ(client->GetRequestHeader(name), u"");
  EXPECT_EQ(client->GetRequestHeaders(), u"");
  EXPECT_EQ(client->GetResponseStatusCode(), kStatusNothing);
  EXPECT_EQ(client->GetResponseHeader(name), u"");
  EXPECT_EQ(client->GetResponseHeaders(), u"");
  EXPECT_EQ(client->GetResponseStatusText(), u"");
  EXPECT_EQ(client->SetTransportOptionA(12), kStatusFailed);
  EXPECT_EQ(client->SetTransportOptionB(5), kStatusFailed);
  EXPECT_EQ(client->SetBearerToken(u"abc"), kStatusFailed);
  EXPECT_EQ(client->SetBearerToken(nullptr), kStatusFailed);
  EXPECT_EQ(client->SetBearerToken2(nullptr), kStatusFailed);
  EXPECT_EQ(client->AuthorizedSendNoBody(u"GET", u"http://127.0.0.1:1/", nullptr), kStatusFailed);
  client->Destroy();
  EXPECT_EQ(World().events, Events{});

  // A refusal loads nothing, so the next client asks again; once the check
  // agrees, that client has a transport.
  ShrAllowAllModules();
  IRestClient* second = CreateRestClient();
  EXPECT_EQ(ModuleChecksByTests(), 2u);
  EXPECT_EQ(second->ClearRequestHeaders(), kStatusSuccess);
  second->Destroy();
}

TEST_F(ClientLifecycle, TransportModuleWithoutFactoryEntry) {
  REQUIRE_FRESH_PROCESS();
  World().registerTransportEntry = false;
  RegisterFakeModules();
  IRestClient* client = CreateRestClient();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(World().events, (Events{"transport.load"}));
  EXPECT_EQ(client->ClearRequestHeaders(), kStatusFailed);
  EXPECT_EQ(client->GetResponseStatusCode(), kStatusNothing);
  client->Destroy();
}

TEST_F(ClientLifecycle, FactoryThatMakesNoTransport) {
  RegisterFakeModules();
  World().transportFactoryReturnsNull = true;
  IRestClient* client = CreateRestClient();
  World().transportFactoryReturnsNull = false;
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->ClearRequestHeaders(), kStatusFailed);
  EXPECT_EQ(client->GetResponseHeaders(), u"");
  // An import needs no transport; what it loaded goes with the client.
  EXPECT_EQ(client->ImportData(kObject, kBytes, 2), World().importResult);
  client->Destroy();
  EXPECT_EQ(World().events.back(), "gridlet.free");
}

TEST_F(ClientLifecycle, SecondClientReusesTheLoadedTransportModule) {
  REQUIRE_FRESH_PROCESS();
  RegisterFakeModules();
  IRestClient* first = CreateRestClient();
  IRestClient* second = CreateRestClient();
  EXPECT_EQ(ModuleChecksByTests(), 1u);
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqhttpclient190.dll").loads, 1u);
  ASSERT_EQ(World().transports.size(), 2u);
  // Each client loads the data-bound object component for itself.
  EXPECT_EQ(first->ImportData(kObject, kBytes, 2), World().importResult);
  EXPECT_EQ(second->ImportData(kObject, kBytes, 2), World().importResult);
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqgridlet190.dll").loads, 2u);

  // Each client drives its own transport object.
  FakeTransport& secondTransport = *World().transports[1];
  EXPECT_EQ(second->SetRequestHeader(Wide(u"X-Client"), Wide(u"two"), 0), kStatusSuccess);
  EXPECT_TRUE(World().transports[0]->lines.empty());
  EXPECT_EQ(secondTransport.lines, std::vector<std::u16string>{u"X-Client: two"});

  first->Destroy();
  second->Destroy();
  EXPECT_TRUE(World().transports.empty());
  // The transport module stays loaded for the process; each client's
  // data-bound object component goes with it.
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqhttpclient190.dll").frees, 0u);
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqgridlet190.dll").frees, 2u);
}

TEST_F(ClientLifecycle, DestroyReleasesTransportBeforeTheDataBoundComponent) {
  RegisterFakeModules();
  IRestClient* client = CreateRestClient();
  EXPECT_EQ(client->ImportData(kObject, kBytes, 2), World().importResult);
  World().events.clear();
  client->Destroy();
  EXPECT_EQ(World().events, (Events{"import.release", "transport.destroy", "gridlet.free"}));
}

TEST_F(ClientLifecycle, TheDataBoundComponentLoadsAtTheFirstImportOrSubmission) {
  RegisterFakeModules();
  const auto gridlet = [] { return platform::GetRegisteredModuleStats(u"tqgridlet190.dll"); };
  const uint32_t loads = gridlet().loads;
  const uint32_t frees = gridlet().frees;
  FakeDelegate delegate;
  IRestClient* plain = CreateRestClient();
  IRestClient* client = CreateRestClient();
  // Neither making a client nor a plain send loads it.
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/items", &out), kStatusSuccess);
  EXPECT_EQ(gridlet().loads, loads);
  plain->Destroy();
  EXPECT_EQ(gridlet().frees, frees);

  client->SetDelegate(&delegate);
  EXPECT_EQ(client->SubmitDataB(kUrl, &out, kObject, 1, 2), kStatusSuccess);
  EXPECT_EQ(gridlet().loads, loads + 1);
  // Later imports and submissions use the same load.
  EXPECT_EQ(client->ImportData(kObject, kBytes, 2), World().importResult);
  EXPECT_EQ(client->SubmitDataB(kUrl, &out, kObject, 1, 2), kStatusSuccess);
  EXPECT_EQ(gridlet().loads, loads + 1);
  client->Destroy();
  EXPECT_EQ(gridlet().frees, frees + 1);
}

TEST_F(ClientLifecycle, ADataBoundComponentWithoutFactoryFailsEachImportAndSubmission) {
  REQUIRE_FRESH_PROCESS();
  World().registerGridletEntry = false;
  RegisterFakeModules();
  FakeDelegate delegate;
  IRestClient* client = CreateRestClient();
  ASSERT_NE(client, nullptr);
  // The client is made and sends as any other.
  EXPECT_EQ(client->ClearRequestHeaders(), kStatusSuccess);
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/items", &out), kStatusSuccess);
  client->SetDelegate(&delegate);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(client->ImportData(kObject, kBytes, 2), kStatusFailed);
    EXPECT_EQ(client->ImportData2(kObject, kBytes, 2), kStatusFailed);
    EXPECT_EQ(client->SubmitDataA(kUrl, &out, kObject, 1, 2, 3, 4, 5), kStatusNoExportText);
  }
  EXPECT_EQ(delegate.calls, std::vector<std::string>{});
  // It was looked for once, at the first import, and goes with the client.
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqgridlet190.dll").loads, 1u);
  client->Destroy();
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqgridlet190.dll").frees, 1u);
}

// What a host does with a client in this test: every operation that
// allocates on the way. The texts are made before any scripted failure.
struct ClientUse {
  const WideString accept = Wide(u"Accept");
  const WideString acceptLower = Wide(u"accept");
  const WideString textPlain = Wide(u"text/plain");
  const WideString trace = Wide(u"X-Trace");
  const WideString one = Wide(u"1");
  const WideString json = Wide(u"  application/json ");
  const WideString contentType = Wide(u"Content-Type");

  void Run(IRestClient* client) const {
    client->SetRequestHeader(accept, textPlain, 0);
    client->SetRequestHeader(trace, one, 0);
    client->SetRequestHeader(acceptLower, json, 1);
    client->SetBearerToken(u"token-1");
    client->SetBearerToken(u"token-2");
    client->GetRequestHeader(accept);
    client->GetRequestHeaders();
    client->GetResponseHeader(contentType);
    client->GetResponseStatusText();
  }
};

TEST_F(ClientLifecycle, NoLiveBlockAfterDestroy) {
  RegisterFakeModules();
  const ClientUse use;
  const uint64_t blocks = ShrLiveBlocks();
  const uint64_t bytes = ShrLiveBytes();
  IRestClient* client = CreateRestClient();
  ASSERT_NE(client, nullptr);
  use.Run(client);
  EXPECT_GT(ShrLiveBlocks(), blocks);
  client->Destroy();
  EXPECT_EQ(ShrLiveBlocks(), blocks);
  EXPECT_EQ(ShrLiveBytes(), bytes);
}

// Fails each allocation of a whole client life in turn: nothing may leak or
// crash, and the request headers are never left half-replaced.
TEST_F(ClientLifecycle, EveryAllocationFailureInTurn) {
  RegisterFakeModules();
  const ClientUse use;
  const uint64_t blocks = ShrLiveBlocks();
  const std::vector<std::u16string> replaced{u"X-Trace: 1", u"accept: application/json",
                                             u"Authorization: Bearer token-2"};
  uint32_t failing = 1;
  for (;; ++failing) {
    const uint64_t allocationsBefore = ShrAllocationCount();
    ShrFailNthAllocation(failing);
    IRestClient* client = CreateRestClient();
    if (client != nullptr) {
      use.Run(client);
      // Every header line is one the host set, in a consistent order.
      for (const auto& line : Transport().lines) {
        EXPECT_TRUE(line == u"Accept: text/plain" || line == u"X-Trace: 1" ||
                    line == u"accept: application/json" || line.rfind(u"Authorization: ", 0) == 0)
            << "allocation " << failing;
      }
      client->Destroy();
    }
    ShrFailNthAllocation(0);
    EXPECT_EQ(ShrLiveBlocks(), blocks) << "allocation " << failing;
    if (ShrAllocationCount() - allocationsBefore < failing) {
      // The scripted failure was never reached: this run saw every
      // allocation succeed, so the result must be complete.
      ASSERT_NE(client, nullptr);
      break;
    }
    ASSERT_LT(failing, 200u) << "a client life should not need this many allocations";
  }
  // The client object, the header texts and the bearer tokens at least.
  EXPECT_GT(failing, 5u);
  IRestClient* client = CreateRestClient();
  use.Run(client);
  EXPECT_EQ(Transport().lines, replaced);
  client->Destroy();
}

TEST_F(ClientLifecycle, LookupsShareTheHeaderValueResult) {
  RegisterFakeModules();
  IRestClient* client = CreateRestClient();
  Transport().lines = {u"Accept: text/plain"};
  Transport().responseHeaders[u"Content-Type"] = u"application/json";
  const WideString& request = client->GetRequestHeader(Wide(u"Accept"));
  EXPECT_EQ(request, u"text/plain");
  const WideString& response = client->GetResponseHeader(Wide(u"Content-Type"));
  EXPECT_EQ(&request, &response);
  EXPECT_EQ(request, u"application/json");
  EXPECT_EQ(client->GetResponseHeader(Wide(u"X-Missing")), u"");
  client->Destroy();
}

}  // namespace
}  // namespace RESTClient::test
