// The ABI of the component: slot positions, the factory, the reserved slots,
// and what the object answers before its first send. (That CreateHttpClient
// is the only export is checked by tests/tools, exports.tqhttpclient190.)
#include "TransportFixture.h"
#include "support/SlotTable.h"

namespace RESTClient::test {
namespace {

TEST(TransportSlots, EveryOperationSitsInItsSlot) {
  const Slot slots[] = {
      {"Reserved0", SlotIndex(&IHttpClient::Reserved0), 0},
      {"SetOptionA", SlotIndex(&IHttpClient::SetOptionA), 1},
      {"Reserved2", SlotIndex(&IHttpClient::Reserved2), 2},
      {"SetOptionB", SlotIndex(&IHttpClient::SetOptionB), 3},
      {"Reserved4", SlotIndex(&IHttpClient::Reserved4), 4},
      {"Reserved5", SlotIndex(&IHttpClient::Reserved5), 5},
      {"Reserved6", SlotIndex(&IHttpClient::Reserved6), 6},
      {"Reserved7", SlotIndex(&IHttpClient::Reserved7), 7},
      {"RemoveAllRequestHeaders", SlotIndex(&IHttpClient::RemoveAllRequestHeaders), 8},
      {"AddRequestHeader", SlotIndex(&IHttpClient::AddRequestHeader), 9},
      {"FindRequestHeader", SlotIndex(&IHttpClient::FindRequestHeader), 10},
      {"PutRequestHeaderBlock", SlotIndex(&IHttpClient::PutRequestHeaderBlock), 11},
      {"GetRequestHeaderBlock", SlotIndex(&IHttpClient::GetRequestHeaderBlock), 12},
      {"SendBytes", SlotIndex(&IHttpClient::SendBytes), 13},
      {"SendText", SlotIndex(&IHttpClient::SendText), 14},
      {"SendNoBody", SlotIndex(&IHttpClient::SendNoBody), 15},
      {"Reserved16", SlotIndex(&IHttpClient::Reserved16), 16},
      {"Reserved17", SlotIndex(&IHttpClient::Reserved17), 17},
      {"Reserved18", SlotIndex(&IHttpClient::Reserved18), 18},
      {"Reserved19", SlotIndex(&IHttpClient::Reserved19), 19},
      {"FindResponseHeader", SlotIndex(&IHttpClient::FindResponseHeader), 20},
      {"GetResponseHeaderBlock", SlotIndex(&IHttpClient::GetResponseHeaderBlock), 21},
      {"GetResponseBytes", SlotIndex(&IHttpClient::GetResponseBytes), 22},
      {"Reserved23", SlotIndex(&IHttpClient::Reserved23), 23},
      {"Reserved24", SlotIndex(&IHttpClient::Reserved24), 24},
      {"Reserved25", SlotIndex(&IHttpClient::Reserved25), 25},
      {"Reserved26", SlotIndex(&IHttpClient::Reserved26), 26},
      {"GetStatusCode", SlotIndex(&IHttpClient::GetStatusCode), 27},
      {"GetStatusText", SlotIndex(&IHttpClient::GetStatusText), 28},
      {"SetResponseLimit", SlotIndex(&IHttpClient::SetResponseLimit), 29},
      {"DestroyClient", SlotIndex(&IHttpClient::DestroyClient), 30},
  };
  ExpectSlots(slots);
}

struct NotVirtual {
  int Plain() { return 0; }
};

TEST(TransportSlots, SlotIndexTellsNonVirtualFunctionsApart) {
  EXPECT_EQ(SlotIndex(&NotVirtual::Plain), -1);
}

TEST(TransportExports, FactoryMakesIndependentObjects) {
  CreateHttpClientFunction factory = TransportFactory();
  ASSERT_NE(factory, nullptr);
  IHttpClient* first = factory();
  IHttpClient* second = factory();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->AddRequestHeader(u"X-Only-First", u"1"), 1);
  const char16_t* value = nullptr;
  EXPECT_EQ(second->FindRequestHeader(u"X-Only-First", &value), 1);
  EXPECT_EQ(value, nullptr);
  first->DestroyClient();
  second->DestroyClient();
}

TEST_F(TransportTest, ReservedSlotsAnswerMinusOne) {
  EXPECT_EQ(client->Reserved0(), -1);
  EXPECT_EQ(client->Reserved2(), -1);
  EXPECT_EQ(client->Reserved4(), -1);
  EXPECT_EQ(client->Reserved5(), -1);
  EXPECT_EQ(client->Reserved6(), -1);
  EXPECT_EQ(client->Reserved7(), -1);
  EXPECT_EQ(client->Reserved16(), -1);
  EXPECT_EQ(client->Reserved17(), -1);
  EXPECT_EQ(client->Reserved18(), -1);
  EXPECT_EQ(client->Reserved19(), -1);
  EXPECT_EQ(client->Reserved23(), -1);
  EXPECT_EQ(client->Reserved24(), -1);
  EXPECT_EQ(client->Reserved25(), -1);
  EXPECT_EQ(client->Reserved26(), -1);
}

TEST_F(TransportTest, BeforeAnySendEverythingIsEmpty) {
  EXPECT_EQ(client->GetStatusCode(), 0);
  EXPECT_EQ(StatusText(), u"");
  EXPECT_EQ(ResponseBlock(), u"");
  EXPECT_EQ(ResponseHeader(u"Content-Type"),
            u"<absent " + Widen(std::to_string(kTransportHeaderNotFound)) + u">");
  EXPECT_EQ(ResponseBody(), "");
  EXPECT_EQ(RequestBlock(), u"");
  const char16_t* value = u"untouched";
  EXPECT_EQ(client->FindRequestHeader(u"Accept", &value), 1);
  EXPECT_EQ(value, nullptr);
}

TEST_F(TransportTest, NullOutPointersAreRefused) {
  EXPECT_EQ(client->FindRequestHeader(u"A", nullptr), kTransportInvalidArgument);
  EXPECT_EQ(client->GetRequestHeaderBlock(nullptr), kTransportInvalidArgument);
  EXPECT_EQ(client->FindResponseHeader(u"A", nullptr), kTransportInvalidArgument);
  EXPECT_EQ(client->GetResponseHeaderBlock(nullptr), kTransportInvalidArgument);
  EXPECT_EQ(client->GetStatusText(nullptr), kTransportInvalidArgument);
  uint32_t count = 0;
  const uint8_t* bytes = nullptr;
  EXPECT_EQ(client->GetResponseBytes(nullptr, &count), kTransportInvalidArgument);
  EXPECT_EQ(client->GetResponseBytes(&bytes, nullptr), kTransportInvalidArgument);
  const char16_t* value = u"untouched";
  EXPECT_EQ(client->FindRequestHeader(nullptr, &value), kTransportInvalidArgument);
  EXPECT_EQ(value, nullptr);
  value = u"untouched";
  EXPECT_EQ(client->FindResponseHeader(nullptr, &value), kTransportInvalidArgument);
  EXPECT_EQ(value, nullptr);
}

TEST(TransportFailureValues, HaveTextsAndStayApartFromTheModulesCodes) {
  for (int32_t value = kTransportStalled - 10; value <= 1; ++value) {
    const char* text = TransportFailureText(value);
    const bool ours = (value <= kTransportFailed && value >= kTransportStalled) || value == 1;
    EXPECT_EQ(text != nullptr, ours) << value;
  }
  EXPECT_EQ(TransportFailureText(-15), nullptr);  // the module's range ends at -15
}

}  // namespace
}  // namespace RESTClient::test
