// The limits on what a gzip-coded response may decode to: the client's
// own output limit, set through a value range of SetTransportOptionA that
// never reaches the transport, and a status of its own for each limit.
// The last tests load the real compression component and decode a bomb.
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "compression/CompressionFailure.h"
#include "restclient/GzipOutputLimit.h"
#include "restclient/StatusCodes.h"
#include "support/GzipMaker.h"
#include "support/PeakGrowth.h"

namespace RESTClient::test {
namespace {

constexpr uint32_t kMebibyte = 1u << 20;

class GzipLimits : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    World().decompressResult = 1;
    World().outputLimits.clear();
    client = NewClient();
    transport = &Transport();
    RespondGzip("z");
  }
  void TearDown() override {
    if (client != nullptr) client->Destroy();
    World().decompressResult = 1;
    ModuleFixture::TearDown();
  }
  void RespondGzip(std::string body) {
    transport->responseBody = std::move(body);
    transport->responseHeaders = {{u"Content-Encoding", u"gzip"}};
  }
  int32_t ReadBody() {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    return client->GetResponseBody(&bytes, &length);
  }

  IRestClient* client = nullptr;
  FakeTransport* transport = nullptr;
};

TEST_F(GzipLimits, TheOptionSetsTheExtractorsLimitAndNeverReachesTheTransport) {
  // Before the extractor exists: it gets the limit when it is made.
  ASSERT_EQ(client->SetTransportOptionA(GzipOutputLimitOption(512)), kStatusSuccess);
  ASSERT_EQ(ReadBody(), kStatusSuccess);
  EXPECT_EQ(World().outputLimits, std::vector<uint32_t>{512 * kMebibyte});
  // Afterwards: at once.
  ASSERT_EQ(client->SetTransportOptionA(GzipOutputLimitOption(1)), kStatusSuccess);
  ASSERT_EQ(client->SetTransportOptionA(GzipOutputLimitOption(4095)), kStatusSuccess);
  EXPECT_EQ(World().outputLimits,
            (std::vector<uint32_t>{512 * kMebibyte, kMebibyte, 4095 * kMebibyte}));
  EXPECT_EQ(transport->optionsA, std::vector<int32_t>{});

  // 0 MiB is refused; values past the range are the transport's.
  EXPECT_EQ(client->SetTransportOptionA(GzipOutputLimitOption(0)), kStatusFailed);
  transport->optionResult = -107;
  EXPECT_EQ(client->SetTransportOptionA(GzipOutputLimitOption(4096)), -107);
  EXPECT_EQ(client->SetTransportOptionA(12), -107);
  EXPECT_EQ(transport->optionsA, (std::vector<int32_t>{GzipOutputLimitOption(4096), 12}));
  EXPECT_EQ(World().outputLimits.size(), 3u);
}

TEST_F(GzipLimits, WithoutTheOptionTheExtractorKeepsItsOwnLimit) {
  ASSERT_EQ(ReadBody(), kStatusSuccess);
  EXPECT_EQ(World().outputLimits, std::vector<uint32_t>{});
}

// Each limit has a status of its own wherever a gzip body is undone; any
// other failure of the extractor stays -7.
TEST_F(GzipLimits, EachLimitHasAStatusOfItsOwn) {
  FakeDelegate delegate;
  client->SetDelegate(&delegate);
  const WideString url(u"http://h/");
  struct Case {
    int32_t extractorResult;
    int32_t status;
  };
  const Case cases[] = {
      {kCompressionTooLarge, kStatusGzipOutputTooLarge},
      {kCompressionExpansionTooLarge, kStatusGzipExpansionTooLarge},
      {kCompressionCorrupt, kStatusDecompressionFailed},
      {kCompressionOutOfMemory, kStatusDecompressionFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extractorResult);
    World().decompressResult = c.extractorResult;
    EXPECT_EQ(ReadBody(), c.status);
    const char16_t* text = u"untouched";
    EXPECT_EQ(client->GetResponseText(&text), c.status);
    EXPECT_EQ(client->GetResponseTextAs(&text, 2), c.status);
    EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &text), c.status);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(client->RetrieveGet(nullptr, url, nullptr), c.status);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{}) << "nothing is imported";
  }
}

// The real compression component behind a scripted transport.
class GzipLimitsOfTheComponent : public ModuleFixture {
 protected:
  void SetUp() override {
    if (FakeModulesRegistered())
      GTEST_SKIP() << "needs a process of its own (run it through ctest)";
    World().registerCompressionModule = false;
    ModuleFixture::SetUp();
    client = NewClient();
    transport = &Transport();
  }
  void TearDown() override {
    if (client != nullptr) client->Destroy();
    ModuleFixture::TearDown();
  }
  int32_t SendFor(std::string gzip, const char16_t** text) {
    transport->responseBody = std::move(gzip);
    transport->responseHeaders = {{u"Content-Encoding", u"gzip"}};
    return client->SendRequestWithoutBody(u"GET", u"http://h/", text);
  }

  IRestClient* client = nullptr;
  FakeTransport* transport = nullptr;
};

// 972 KB of gzip that would decode to 1 GB of zeros, and then to 2 GB of
// UTF-16: the send stops once the output passes 100 times the body, and
// holds no more than that.
TEST_F(GzipLimitsOfTheComponent, AGigabyteOfZerosFailsWithinTheExpansionGuard) {
  std::string bomb = GzipOfZeros(1000000000);
  const size_t guard = bomb.size() * kCompressionMostExpansion;
  const char16_t* text = u"untouched";
  int32_t result = 0;
  const size_t growth = PeakGrowthDuring([&] { result = SendFor(std::move(bomb), &text); });
  EXPECT_EQ(result, kStatusGzipExpansionTooLarge);
  EXPECT_EQ(text, nullptr);
  ExpectPeakWithin(growth, guard + 8 * kMiB);

  // The client goes on: a plain body decodes.
  ASSERT_EQ(SendFor(Gzip("fine"), &text), kStatusSuccess);
  EXPECT_EQ(std::u16string(text), u"fine");
}

TEST_F(GzipLimitsOfTheComponent, TheClientsLimitReachesTheComponent) {
  const std::string zeros = GzipOfZeros(3 * kMebibyte);
  const char16_t* text = nullptr;
  ASSERT_EQ(client->SetTransportOptionA(GzipOutputLimitOption(2)), kStatusSuccess);
  EXPECT_EQ(SendFor(zeros, &text), kStatusGzipOutputTooLarge);
  ASSERT_EQ(client->SetTransportOptionA(GzipOutputLimitOption(4)), kStatusSuccess);
  EXPECT_EQ(SendFor(zeros, &text), kStatusSuccess);
}

}  // namespace
}  // namespace RESTClient::test
