// The ABI: the slot of every operation of ITokenRequest, IOAuthClient and
// ITokenResponse, and what the reserved slots answer. (That
// CreateOAuthClient is the component's only export is checked by
// exports.tqoauth190.)
#include "OAuthFixture.h"
#include "support/SlotTable.h"

namespace RESTClient::test {
namespace {

// Callers compiled against the interface reach an operation by its position in the virtual table,
// so a method inserted or moved would make them call another one. Each row sets the position found
// through the member pointer against the agreed number; the rows cover 0 to 31 without a gap,
// reserved slots included.
TEST(OAuthSlots, TokenRequestOperationsSitInTheirSlots) {
  using R = ITokenRequest;
  ExpectSlots({
      {"Reserved0", SlotIndex(&R::Reserved0), 0},
      {"SetValueName", SlotIndex(&R::SetValueName), 1},
      {"GetValueName", SlotIndex(&R::GetValueName), 2},
      {"SetClientAuthentication", SlotIndex(&R::SetClientAuthentication), 3},
      {"GetClientAuthentication", SlotIndex(&R::GetClientAuthentication), 4},
      {"Reserved5", SlotIndex(&R::Reserved5), 5},
      {"SetValueAt", SlotIndex(&R::SetValueAt), 6},
      {"GetValueAt", SlotIndex(&R::GetValueAt), 7},
      {"SetSecureProtocol", SlotIndex(&R::SetSecureProtocol), 8},
      {"GetSecureProtocol", SlotIndex(&R::GetSecureProtocol), 9},
      {"SetTimeout", SlotIndex(&R::SetTimeout), 10},
      {"GetTimeout", SlotIndex(&R::GetTimeout), 11},
      {"AddBodyParameter", SlotIndex(&R::AddBodyParameter), 12},
      {"GetBodyParameter", SlotIndex(&R::GetBodyParameter), 13},
      {"SetOptionalTextB", SlotIndex(&R::SetOptionalTextB), 14},
      {"GetOptionalTextB", SlotIndex(&R::GetOptionalTextB), 15},
      {"AddHeader", SlotIndex(&R::AddHeader), 16},
      {"GetHeader", SlotIndex(&R::GetHeader), 17},
      {"SetGrantType", SlotIndex(&R::SetGrantType), 18},
      {"GetGrantType", SlotIndex(&R::GetGrantType), 19},
      {"SetClientId", SlotIndex(&R::SetClientId), 20},
      {"GetClientId", SlotIndex(&R::GetClientId), 21},
      {"SetClientSecret", SlotIndex(&R::SetClientSecret), 22},
      {"GetClientSecret", SlotIndex(&R::GetClientSecret), 23},
      {"SetOptionalTextA", SlotIndex(&R::SetOptionalTextA), 24},
      {"GetOptionalTextA", SlotIndex(&R::GetOptionalTextA), 25},
      {"SetUserName", SlotIndex(&R::SetUserName), 26},
      {"GetUserName", SlotIndex(&R::GetUserName), 27},
      {"SetPassword", SlotIndex(&R::SetPassword), 28},
      {"GetPassword", SlotIndex(&R::GetPassword), 29},
      {"RemoveBodyParameters", SlotIndex(&R::RemoveBodyParameters), 30},
      {"RemoveHeaders", SlotIndex(&R::RemoveHeaders), 31},
  });
}

// Two interfaces share this list and each counts from 0, which is why slot 0 appears twice. The
// response runs from 0 to 13.
TEST(OAuthSlots, ClientAndResponseOperationsSitInTheirSlots) {
  using T = ITokenResponse;
  ExpectSlots({
      {"SendTokenRequest", SlotIndex(&IOAuthClient::SendTokenRequest), 0},
      {"Reserved0", SlotIndex(&T::Reserved0), 0},
      {"GetTokenType", SlotIndex(&T::GetTokenType), 1},
      {"GetRefreshToken", SlotIndex(&T::GetRefreshToken), 2},
      {"GetScope", SlotIndex(&T::GetScope), 3},
      {"GetHttpStatus", SlotIndex(&T::GetHttpStatus), 4},
      {"Reserved5", SlotIndex(&T::Reserved5), 5},
      {"GetAccessToken", SlotIndex(&T::GetAccessToken), 6},
      {"Reserved7", SlotIndex(&T::Reserved7), 7},
      {"GetExpiresIn", SlotIndex(&T::GetExpiresIn), 8},
      {"GetError", SlotIndex(&T::GetError), 9},
      {"Reserved10", SlotIndex(&T::Reserved10), 10},
      {"Reserved11", SlotIndex(&T::Reserved11), 11},
      {"Reserved12", SlotIndex(&T::Reserved12), 12},
      {"ReleaseResponse", SlotIndex(&T::ReleaseResponse), 13},
  });
}

using OAuthReservedSlots = OAuthTest;

// Asks both sides: request is the host's object, while the response comes from the component and
// is obtained here by a real exchange.
TEST_F(OAuthReservedSlots, AnswerMinusOne) {
  EXPECT_EQ(request.Reserved0(), -1);
  EXPECT_EQ(request.Reserved5(), -1);

  server.enqueue(JsonAnswer(200, R"({"access_token":"t"})"));
  ResponsePointer response = SendForResponse();
  // Has to stop the test on null, as the loop dereferences the response.
  ASSERT_NE(response, nullptr);
  // A call through a pointer to a virtual method is dispatched by the object, so the component's
  // own methods answer for the six slots.
  for (int32_t (ITokenResponse::*reserved)() noexcept :
       {&ITokenResponse::Reserved0, &ITokenResponse::Reserved5, &ITokenResponse::Reserved7,
        &ITokenResponse::Reserved10, &ITokenResponse::Reserved11, &ITokenResponse::Reserved12}) {
    EXPECT_EQ(((*response).*reserved)(), -1) << "slot " << SlotIndex(reserved);
  }
}

TEST_F(OAuthReservedSlots, TheFactoryHandsOutAUsableClientEveryTime) {
  // The module makes one client per process, but a second call must not
  // hand out anything less usable.
  IOAuthClient* second = OAuthFactory()();
  ASSERT_NE(second, nullptr);
  // Both answers are queued before the first request; the fixture's client takes the first and the
  // second client the other.
  server.enqueue(JsonAnswer(200, R"({"access_token":"first"})"));
  server.enqueue(JsonAnswer(200, R"({"access_token":"second"})"));
  // Stays alive until the end of the test, so that reading it after the second exchange shows that
  // a later response leaves its text alone.
  ResponsePointer first = SendForResponse();
  ITokenResponse* raw = nullptr;
  ASSERT_EQ(second->SendTokenRequest(&request, &raw), 1);
  // Takes over the raw pointer as soon as the result is known to be 1; from here on
  // ReleaseResponse is called however the test ends, even if the next assertion returns early.
  ResponsePointer other(raw);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TextOf(*first, &ITokenResponse::GetAccessToken), u"first");
  EXPECT_EQ(TextOf(*other, &ITokenResponse::GetAccessToken), u"second");
}

}  // namespace
}  // namespace RESTClient::test
