// A client of the real module whose components are the scripted fakes.
#pragma once

#include <gtest/gtest.h>

#include "platform/Loader.h"
#include "restclient/RestClientModule.h"
#include "restclient/SharedRuntime.h"
#include "support/WideText.h"
#include "support/fakes/FakeComponents.h"

namespace RESTClient::test {

class ModuleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFakeModules();
    World().events.clear();
  }

  void TearDown() override {
    ShrFailNthAllocation(0);
    ShrFailAllAllocations(0);
    ShrAllowAllModules();
  }

  // A client with a fake transport, and that transport.
  IRestClient* NewClient() {
    IRestClient* client = CreateRestClient();
    EXPECT_NE(client, nullptr);
    return client;
  }
  static FakeTransport& Transport() { return World().LastTransport(); }
};

// Module checks asked since the tests began.
inline uint64_t ModuleChecksByTests() {
  return ShrModuleCheckCount() - ModuleChecksBeforeTests();
}

// Tests of what the first construction in a process does need a process of
// their own; CTest runs every test case in a new process.
inline bool TransportNeverLoaded() {
  return ModuleChecksByTests() == 0 &&
         platform::GetRegisteredModuleStats(u"tqhttpclient190.dll").loads == 0;
}

#define REQUIRE_FRESH_PROCESS()                                               \
  if (!::RESTClient::test::TransportNeverLoaded())                            \
  GTEST_SKIP() << "needs a process of its own (run it through ctest or with " \
                  "--gtest_filter)"

}  // namespace RESTClient::test
