// The host's TokenRequest: texts (unset, empty, set), values by position,
// options with their refused values, the extra lists, and that texts
// handed out stay valid while other values change.

#include <limits>

#include "OAuthFixture.h"
#include "restclient/RestClientModule.h"
#include "support/LibraryEntry.h"

namespace RESTClient::test {
namespace {

using host::TokenRequest;

using Setter = int32_t (ITokenRequest::*)(const char16_t*) noexcept;
using Getter = int32_t (ITokenRequest::*)(const char16_t**) noexcept;
using PlainGetter = TokenRequest::OptionalText (TokenRequest::*)() const noexcept;

// One text property reached in three ways: the interface's setter and getter, and the host class's
// own getter. Member pointers let a single test body run over all the properties.
struct TextField {
  const char* name;
  Setter set;
  Getter get;
  PlainGetter plain;
};

// Optional text B is the token location and optional text A the scope; the last column ties each
// interface pair to its plain getter, so a swapped pair fails. Two tests loop over this table, and
// a new text property is covered by both once it has a row.
const TextField kTextFields[] = {
    {"token location", &ITokenRequest::SetOptionalTextB, &ITokenRequest::GetOptionalTextB,
     &TokenRequest::tokenLocation},
    {"scope", &ITokenRequest::SetOptionalTextA, &ITokenRequest::GetOptionalTextA,
     &TokenRequest::scope},
    {"grant type", &ITokenRequest::SetGrantType, &ITokenRequest::GetGrantType,
     &TokenRequest::grantType},
    {"client id", &ITokenRequest::SetClientId, &ITokenRequest::GetClientId,
     &TokenRequest::clientId},
    {"client secret", &ITokenRequest::SetClientSecret, &ITokenRequest::GetClientSecret,
     &TokenRequest::clientSecret},
    {"user name", &ITokenRequest::SetUserName, &ITokenRequest::GetUserName,
     &TokenRequest::userName},
    {"password", &ITokenRequest::SetPassword, &ITokenRequest::GetPassword, &TokenRequest::password},
};

// The text as the interface hands it out; "<null>" for null.
std::u16string Read(TokenRequest& request, Getter get) {
  // Starts out non-null, so a getter that reports success without writing is seen as "untouched"
  // and not mistaken for an unset text.
  const char16_t* text = u"untouched";
  EXPECT_EQ((request.*get)(&text), 1);
  return text == nullptr ? u"<null>" : std::u16string(text);
}

TEST(TokenRequest, TextsAreUnsetEmptyOrSetAndEachFieldIsItsOwn) {
  for (const TextField& field : kTextFields) {
    SCOPED_TRACE(field.name);
    // A new request for each field, which the check of the other fields below relies on: none of
    // them has ever been set.
    TokenRequest request;
    EXPECT_EQ(Read(request, field.get), u"<null>");
    EXPECT_EQ((request.*field.plain)(), std::nullopt);

    // Empty is a value of its own: it reads back as "", not as null.
    EXPECT_EQ((request.*field.set)(u""), 1);
    EXPECT_EQ(Read(request, field.get), u"");
    EXPECT_EQ((request.*field.plain)(), u"");

    // The key character takes two UTF-16 units, so the text must come back with its surrogate pair
    // whole.
    EXPECT_EQ((request.*field.set)(u"v\u00E9\U0001F511"), 1);
    EXPECT_EQ(Read(request, field.get), u"v\u00E9\U0001F511");
    for (const TextField& other : kTextFields) {
      if (&other != &field) {
        EXPECT_EQ(Read(request, other.get), u"<null>") << other.name;
      }
    }

    // Setting null takes the value away again, back to the state of a new request.
    EXPECT_EQ((request.*field.set)(nullptr), 1);
    EXPECT_EQ(Read(request, field.get), u"<null>");
  }
}

// Both sides work on the same state: nullopt given to a plain setter reads as a null pointer
// through the interface, and an empty text stays empty.
TEST(TokenRequest, PlainSettersAndInterfaceGettersAgree) {
  TokenRequest request;
  request.setGrantType(u"refresh_token");
  request.setScope(u"");
  EXPECT_EQ(Read(request, &ITokenRequest::GetGrantType), u"refresh_token");
  EXPECT_EQ(Read(request, &ITokenRequest::GetOptionalTextA), u"");
  request.setScope(std::nullopt);
  EXPECT_EQ(Read(request, &ITokenRequest::GetOptionalTextA), u"<null>");
}

TEST(TokenRequest, AHandedOutTextSurvivesChangesOfOtherValues) {
  TokenRequest request;
  request.setGrantType(u"authorization_code");
  const char16_t* grantType = nullptr;
  ASSERT_EQ(request.GetGrantType(&grantType), 1);
  for (const TextField& field : kTextFields) {
    // The grant type itself is left out, because the pointer only has to outlive changes to the
    // other values.
    if (field.get != &ITokenRequest::GetGrantType)
      (request.*field.set)(u"a longer text than before");
  }
  // Every position and both lists are filled to their limits, so that storage which moves its
  // texts when it grows would leave the pointer dangling.
  for (int32_t index = 0; index < kTokenRequestValueCount; ++index) {
    request.SetValueAt(u"value", index);
    request.SetValueName(u"name", index);
  }
  for (int32_t i = 0; i < kTokenRequestListLimit; ++i) {
    request.AddBodyParameter(u"p", u"v");
    request.AddHeader(u"X-H", u"v");
  }
  EXPECT_EQ(std::u16string(grantType), u"authorization_code");
}

TEST(TokenRequest, ValuesAndValueNamesByPosition) {
  TokenRequest request;
  const char16_t* text = u"untouched";
  // An unset position is no failure: the call returns 1 and hands out null.
  for (int32_t index = 0; index < kTokenRequestValueCount; ++index) {
    EXPECT_EQ(request.GetValueAt(&text, index), 1);
    EXPECT_EQ(text, nullptr) << index;
  }
  EXPECT_EQ(request.SetValueAt(u"code", 0), 1);
  // Position 7 gets an empty value and a name, position 0 a value without a name. The reads below
  // show that values and names are kept apart and that an empty value is not an unset one.
  EXPECT_EQ(request.SetValueAt(u"", 7), 1);
  EXPECT_EQ(request.SetValueName(u"ticket", 7), 1);
  ASSERT_EQ(request.GetValueAt(&text, 0), 1);
  EXPECT_EQ(std::u16string(text), u"code");
  ASSERT_EQ(request.GetValueAt(&text, 7), 1);
  EXPECT_EQ(std::u16string(text), u"");
  ASSERT_EQ(request.GetValueName(&text, 7), 1);
  EXPECT_EQ(std::u16string(text), u"ticket");
  ASSERT_EQ(request.GetValueName(&text, 0), 1);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(request.value(0), u"code");
  EXPECT_EQ(request.valueName(7), u"ticket");

  // Valid positions run from 0 to kTokenRequestValueCount - 1, so the count itself is the first
  // one refused at the upper end.
  for (const int32_t outside : {-1, kTokenRequestValueCount, std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(request.SetValueAt(u"x", outside), -1) << outside;
    EXPECT_EQ(request.SetValueName(u"x", outside), -1) << outside;
    // Set anew before each call, since a refused getter must still overwrite the caller's pointer
    // with null; without the reset, the null left by the call before would hide a getter that
    // writes nothing.
    text = u"untouched";
    EXPECT_EQ(request.GetValueAt(&text, outside), -1) << outside;
    EXPECT_EQ(text, nullptr);
    text = u"untouched";
    EXPECT_EQ(request.GetValueName(&text, outside), -1) << outside;
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(request.value(outside), std::nullopt);
  }
  EXPECT_EQ(request.SetValueAt(nullptr, 0), 1);
  EXPECT_EQ(request.value(0), std::nullopt);
}

// An integer property with its value in a new request, the values it takes and those it refuses.
// `accepted` must not be empty, because its first entry serves as the value that refusals have to
// leave alone.
struct Option {
  const char* name;
  int32_t (ITokenRequest::*set)(int32_t) noexcept;
  int32_t (ITokenRequest::*get)() noexcept;
  int32_t initial;
  std::vector<int32_t> accepted;
  std::vector<int32_t> refused;
};

TEST(TokenRequest, OptionsAcceptTheirValuesAndRefuseOthersUnchanged) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Each accepted list ends with the initial value, which shows that an option can be set back to
  // it. The time-out refuses only negative numbers: 0 and the largest int32_t are both accepted.
  const Option options[] = {
      {"client authentication",
       &ITokenRequest::SetClientAuthentication,
       &ITokenRequest::GetClientAuthentication,
       kClientAuthenticationBasic,
       {kClientAuthenticationBody, kClientAuthenticationBasic},
       {-1, 2, kMin, kMax}},
      {"secure protocol",
       &ITokenRequest::SetSecureProtocol,
       &ITokenRequest::GetSecureProtocol,
       kSecureProtocolDefault,
       {kSecureProtocolTls10, kSecureProtocolTls11, kSecureProtocolTls12, kSecureProtocolTls13,
        kSecureProtocolDefault},
       {-1, 1, 9, 14, 100, kMin, kMax}},
      {"time-out",
       &ITokenRequest::SetTimeout,
       &ITokenRequest::GetTimeout,
       0,
       {1, kMax, 0},
       {-1, kMin}},
  };
  for (const Option& option : options) {
    SCOPED_TRACE(option.name);
    TokenRequest request;
    EXPECT_EQ((request.*option.get)(), option.initial);
    for (const int32_t value : option.accepted) {
      EXPECT_EQ((request.*option.set)(value), 1) << value;
      EXPECT_EQ((request.*option.get)(), value);
    }
    // The first accepted value is put in place before the refusals. For the time-out that is 1
    // while the initial value is 0, so a refused setter that fell back to the initial value would
    // be noticed, as would one that stored the bad value.
    const int32_t kept = option.accepted.front();
    ASSERT_EQ((request.*option.set)(kept), 1);
    for (const int32_t value : option.refused) {
      EXPECT_EQ((request.*option.set)(value), -1) << value;
      EXPECT_EQ((request.*option.get)(), kept) << value;
    }
  }
}

TEST(TokenRequest, TheSecureProtocolMessageIsTheTokenRequestOne) {
  // The function is looked up by name in the built library, so this checks the text that the
  // library itself hands out for the id.
  const auto loadIdString =
      LoadLibraryEntry<LoadIDStringFunction>(RESTCLIENTDLL_PATH, "LoadIDString");
  ASSERT_NE(loadIdString, nullptr);
  EXPECT_EQ(
      std::u16string(loadIdString(kSecureProtocolOutOfRangeMessageId)),
      u"The value of the secureProtocol property of the TokenRequest object is out of range.");
}

using ListAdd = int32_t (ITokenRequest::*)(const char16_t*, const char16_t*) noexcept;
using ListGet = int32_t (ITokenRequest::*)(const char16_t**, const char16_t**, int32_t) noexcept;
using ListRemove = int32_t (ITokenRequest::*)() noexcept;

// The three operations of one extra list. Body parameters and headers follow the same rules, so
// one test body serves both.
struct List {
  const char* name;
  ListAdd add;
  ListGet get;
  ListRemove remove;
};

TEST(TokenRequest, ExtraListsKeepTheirOrderAndLimit) {
  const List lists[] = {
      {"body parameters", &ITokenRequest::AddBodyParameter, &ITokenRequest::GetBodyParameter,
       &ITokenRequest::RemoveBodyParameters},
      {"headers", &ITokenRequest::AddHeader, &ITokenRequest::GetHeader,
       &ITokenRequest::RemoveHeaders},
  };
  for (const List& list : lists) {
    SCOPED_TRACE(list.name);
    TokenRequest request;
    EXPECT_EQ((request.*list.add)(u"b", u"2"), 1);
    // A null value is accepted and stored as an empty text, which is why the second expected pair
    // holds u"" and the getter never hands out null for it.
    EXPECT_EQ((request.*list.add)(u"a", nullptr), 1);
    EXPECT_EQ((request.*list.add)(u"b", u"3"), 1);
    // A null or empty name is refused and adds nothing: index 3 is still outside the list further
    // down.
    EXPECT_EQ((request.*list.add)(u"", u"x"), -1);
    EXPECT_EQ((request.*list.add)(nullptr, u"x"), -1);

    // Entries keep the order in which they were added, and a repeated name neither replaces nor
    // merges with the earlier one: both "b" entries remain, around "a".
    const std::pair<std::u16string, std::u16string> expected[] = {
        {u"b", u"2"}, {u"a", u""}, {u"b", u"3"}};
    for (int32_t index = 0; index < 3; ++index) {
      const char16_t* name = nullptr;
      const char16_t* value = nullptr;
      ASSERT_EQ((request.*list.get)(&name, &value, index), 1);
      EXPECT_EQ(std::u16string(name), expected[index].first);
      EXPECT_EQ(std::u16string(value), expected[index].second);
    }
    // With three entries the valid indexes are 0 to 2. Outside them both out pointers are set to
    // null, not just the first.
    for (const int32_t outside : {-1, 3}) {
      const char16_t* name = u"untouched";
      const char16_t* value = u"untouched";
      EXPECT_EQ((request.*list.get)(&name, &value, outside), -1);
      EXPECT_EQ(name, nullptr);
      EXPECT_EQ(value, nullptr);
    }

    // Starts at 3 for the entries already held, so the loop ends with the list exactly full and
    // the next add is the first beyond the limit.
    for (int32_t i = 3; i < kTokenRequestListLimit; ++i) {
      ASSERT_EQ((request.*list.add)(u"n", u"v"), 1) << i;
    }
    EXPECT_EQ((request.*list.add)(u"one", u"too many"), -1);

    // Removing empties the whole list and gives its room back: index 0 is refused at once, and an
    // add that had just failed for want of room succeeds.
    EXPECT_EQ((request.*list.remove)(), 1);
    const char16_t* name = nullptr;
    const char16_t* value = nullptr;
    EXPECT_EQ((request.*list.get)(&name, &value, 0), -1);
    EXPECT_EQ((request.*list.add)(u"again", u"v"), 1);
  }
}

TEST(TokenRequest, NullOutPointersAreRefused) {
  TokenRequest request;
  request.setGrantType(u"password");
  EXPECT_EQ(request.GetGrantType(nullptr), -1);
  // Position 0 is valid and, even when unset, answers 1 to a proper pointer, so the -1 is due to
  // the null alone.
  EXPECT_EQ(request.GetValueAt(nullptr, 0), -1);
  const char16_t* text = nullptr;
  EXPECT_EQ(request.GetBodyParameter(nullptr, &text, 0), -1);
  EXPECT_EQ(request.GetHeader(&text, nullptr, 0), -1);
}

TEST(TokenRequest, ACopyOwnsItsTexts) {
  TokenRequest original;
  original.setPassword(u"first");
  original.addHeader(u"X-A", u"1");
  // The copy is taken before the original changes. Had the two shared any storage, the new
  // password or the emptied header list would show through in the copy.
  TokenRequest copy = original;
  original.setPassword(u"second");
  original.removeHeaders();
  EXPECT_EQ(Read(copy, &ITokenRequest::GetPassword), u"first");
  EXPECT_EQ(copy.headers(), (std::vector<TokenRequest::NamedText>{{u"X-A", u"1"}}));
}

}  // namespace
}  // namespace RESTClient::test
