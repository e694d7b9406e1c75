// The token cache key is digested as it is made, without the encoded string
// it once built: every request must keep the key it had, or tokens cached
// under the old keys would no longer be found and two requests that may not
// share a token could come to share one. The reference below builds the
// whole encoding first and digests it in one call, as the key was made
// before.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "module/oauth/TokenManager.h"
#include "module/text/Md5.h"
#include "restclient/SharedRuntime.h"
#include "tokenrequest/TokenRequest.h"

namespace RESTClient {
namespace {

// "-;" for a text that is not set, else "<units>:<code units>;" with each
// code unit as two bytes, low byte first.
void AppendReferenceField(std::string& encoded, const char16_t* text) {
  if (text == nullptr) {
    encoded += "-;";
    return;
  }
  const std::u16string units(text);
  encoded += std::to_string(units.size());
  encoded += ':';
  for (char16_t unit : units) {
    encoded += static_cast<char>(unit & 0xFF);
    encoded += static_cast<char>(unit >> 8);
  }
  encoded += ';';
}

// The encoding of a request that has a key, in the order of the fields.
std::string ReferenceEncoding(ITokenRequest& request) {
  std::string encoded;
  auto text = [&](int32_t (ITokenRequest::*getter)(const char16_t**)) {
    const char16_t* value = nullptr;
    (request.*getter)(&value);
    AppendReferenceField(encoded, value);
  };
  text(&ITokenRequest::GetGrantType);
  text(&ITokenRequest::GetClientId);
  text(&ITokenRequest::GetClientSecret);
  text(&ITokenRequest::GetUserName);
  text(&ITokenRequest::GetPassword);
  for (int32_t i = 0; i < kTokenRequestValueCount; ++i) {
    const char16_t* name = nullptr;
    const char16_t* value = nullptr;
    request.GetValueName(&name, i);
    request.GetValueAt(&value, i);
    AppendReferenceField(encoded, name);
    AppendReferenceField(encoded, value);
  }
  text(&ITokenRequest::GetOptionalTextA);
  text(&ITokenRequest::GetOptionalTextB);
  const std::string style = std::to_string(request.GetClientAuthentication());
  AppendReferenceField(encoded, std::u16string(style.begin(), style.end()).c_str());
  for (bool headers : {false, true}) {
    for (int32_t i = 0; i <= kTokenRequestListLimit; ++i) {
      const char16_t* name = nullptr;
      const char16_t* value = nullptr;
      if (headers) {
        request.GetHeader(&name, &value, i);
      } else {
        request.GetBodyParameter(&name, &value, i);
      }
      AppendReferenceField(encoded, name);
      if (name == nullptr) break;
      AppendReferenceField(encoded, value);
    }
  }
  return encoded;
}

std::u16string ReferenceKey(ITokenRequest& request) {
  const std::string encoded = ReferenceEncoding(request);
  char* hex = Md5Hex(reinterpret_cast<const uint8_t*>(encoded.data()),
                     static_cast<uint32_t>(encoded.size()));
  EXPECT_NE(hex, nullptr);
  if (hex == nullptr) return u"";
  const std::string digits(hex);
  ShrRelease(hex);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string KeyOf(ITokenRequest& request) {
  const HostString key = MakeCacheKey(&request);
  return std::u16string(key.begin(), key.end());
}

// A client authentication style that the host's own object never holds,
// as another host's object may answer it.
class StyledRequest : public host::TokenRequest {
 public:
  explicit StyledRequest(int32_t style) : style_(style) {}
  int32_t GetClientAuthentication() noexcept override { return style_; }

 private:
  int32_t style_;
};

host::TokenRequest ClientCredentials() {
  host::TokenRequest request;
  request.setGrantType(u"client_credentials");
  request.setClientId(u"id");
  request.setClientSecret(u"secret");
  request.setTokenLocation(u"https://auth.example/token");
  return request;
}

TEST(TokenCacheKey, EveryRequestKeepsItsKey) {
  // Longer than the digest's buffer and its 64-byte blocks, with every
  // kind of code unit: ASCII, Latin-1, BMP, a surrogate pair, lone ones.
  std::u16string longText;
  for (int i = 0; i < 700; ++i) {
    longText += static_cast<char16_t>(u"aZ\u00e9\u4e2d\xd83d\xde00\xdc00\xfffd"[i % 8]);
  }
  struct Case {
    const char* what;
    std::function<void(host::TokenRequest&)> change;
  };
  const Case cases[] = {
      {"client credentials", [](host::TokenRequest&) {}},
      {"with scope and body authentication",
       [](host::TokenRequest& r) {
         r.setScope(u"read write");
         r.setClientAuthentication(kClientAuthenticationBody);
       }},
      {"empty texts are set", [](host::TokenRequest& r) { r.setScope(u""); }},
      {"password grant",
       [](host::TokenRequest& r) {
         r.setGrantType(u"password");
         r.setClientSecret(std::nullopt);
         r.setUserName(u"alice");
         r.setPassword(u"wonder land");
       }},
      {"a grant of values and value names",
       [](host::TokenRequest& r) {
         r.setGrantType(u"urn:ietf:params:oauth:grant-type:jwt-bearer");
         r.setValue(0, u"eyJhbGciOi.payload.signature");
         r.setValueName(0, u"assertion");
         r.setValue(7, u"last");
         r.setValueName(3, u"");
       }},
      {"a long text of every kind of code unit",
       [&](host::TokenRequest& r) { r.setClientSecret(longText); }},
      {"extra parameters and headers",
       [](host::TokenRequest& r) {
         r.addBodyParameter(u"audience", u"https://api.example");
         r.addBodyParameter(u"resource", u"");
         r.addHeader(u"X-Tenant", u"\u00fcber");
       }},
      {"full lists of parameters and headers",
       [](host::TokenRequest& r) {
         for (int i = 0; i < kTokenRequestListLimit; ++i) {
           const std::string n = std::to_string(i);
           ASSERT_TRUE(r.addBodyParameter(u"p" + std::u16string(n.begin(), n.end()), u"v"));
           ASSERT_TRUE(r.addHeader(u"H" + std::u16string(n.begin(), n.end()), u"w"));
         }
       }},
  };
  std::set<std::u16string> keys;
  for (const Case& c : cases) {
    host::TokenRequest request = ClientCredentials();
    c.change(request);
    const std::u16string key = KeyOf(request);
    EXPECT_EQ(key.size(), 32u) << c.what;
    EXPECT_EQ(key, ReferenceKey(request)) << c.what;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), std::size(cases)) << "different requests, different keys";

  for (int32_t style : {-1, 12345, INT32_MIN, INT32_MAX}) {
    StyledRequest request(style);
    request.setGrantType(u"client_credentials");
    request.setClientId(u"id");
    request.setClientSecret(u"secret");
    EXPECT_EQ(KeyOf(request), ReferenceKey(request)) << "style " << style;
  }
}

TEST(TokenCacheKey, RequestsWithoutTheirGrantsCredentialsHaveNone) {
  const std::function<void(host::TokenRequest&)> cases[] = {
      [](host::TokenRequest& r) { r.setGrantType(std::nullopt); },
      [](host::TokenRequest& r) { r.setClientSecret(std::nullopt); },
      [](host::TokenRequest& r) {
        r.setGrantType(u"password");
        r.setUserName(u"alice");
      },
      [](host::TokenRequest& r) { r.setGrantType(u"refresh_token"); },
  };
  for (const auto& change : cases) {
    host::TokenRequest request = ClientCredentials();
    change(request);
    EXPECT_EQ(KeyOf(request), u"");
  }
  EXPECT_TRUE(MakeCacheKey(nullptr).empty());
}

}  // namespace
}  // namespace RESTClient
