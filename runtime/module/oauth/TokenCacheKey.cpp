// The token cache key. It covers every text of the token request that the
// OAuth component sends to obtain a token (grant, credentials, the grant's
// values and their names, scope, token location, client authentication,
// extra parameters and headers), exactly as given (no case folding, no
// conversion: the UTF-16 code units themselves), each field
// length-prefixed so that no two requests share an encoding, and is
// digested with MD5 into a fixed-size key. Two requests
// that the authorization server could answer differently never share a
// cached token.
#include <cstdint>
#include <string>

#include "module/oauth/TokenManager.h"
#include "module/text/Md5.h"
#include "restclient/ITokenRequest.h"

namespace RESTClient {
namespace {

constexpr char16_t kPasswordGrant[] = u"password";
constexpr char16_t kClientCredentialsGrant[] = u"client_credentials";

constexpr int32_t kKeyedValues = kTokenRequestValueCount;

bool Equals(const char16_t* text, const char16_t* literal) {
  while (*text != 0 && *text == *literal) {
    ++text;
    ++literal;
  }
  return *text == *literal;
}

using ByteString = std::basic_string<char, std::char_traits<char>, HostAllocator<char>>;

// Appends "-;" for a text that is not set, else "<units>:<code units>;",
// each UTF-16 code unit as two bytes, low byte first. The texts enter the
// key exactly as the host gave them: two texts that differ in any code
// unit (an unpaired surrogate and U+FFFD included) never share a key.
bool AppendField(ByteString& encoded, const char16_t* text) {
  if (text == nullptr) {
    encoded += "-;";
    return true;
  }
  const size_t units = TextLength(text);
  if (encoded.size() > UINT32_MAX || units > (UINT32_MAX - encoded.size()) / 2) return false;
  const std::string length = std::to_string(units);
  encoded.append(length.data(), length.size());
  encoded += ':';
  for (size_t i = 0; i < units; ++i) {
    encoded += static_cast<char>(text[i] & 0xFF);
    encoded += static_cast<char>(text[i] >> 8);
  }
  encoded += ';';
  return true;
}

std::u16string ToUtf16Decimal(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

template <class Getter>
const char16_t* Read(ITokenRequest* request, Getter getter) {
  const char16_t* text = nullptr;
  (request->*getter)(&text);
  return text;
}

}  // namespace

HostString MakeCacheKey(ITokenRequest* request) {
  if (request == nullptr) return HostString();
  const char16_t* grantType = Read(request, &ITokenRequest::GetGrantType);
  if (grantType == nullptr) return HostString();
  const char16_t* clientId = Read(request, &ITokenRequest::GetClientId);
  const char16_t* clientSecret = Read(request, &ITokenRequest::GetClientSecret);
  const char16_t* userName = Read(request, &ITokenRequest::GetUserName);
  const char16_t* password = Read(request, &ITokenRequest::GetPassword);
  const char16_t* values[kKeyedValues] = {};
  for (int32_t i = 0; i < kKeyedValues; ++i) request->GetValueAt(&values[i], i);

  // A request without the credentials of its grant is never cached.
  if (Equals(grantType, kPasswordGrant)) {
    if (userName == nullptr || password == nullptr) return HostString();
  } else if (Equals(grantType, kClientCredentialsGrant)) {
    if (clientId == nullptr || clientSecret == nullptr) return HostString();
  } else if (values[0] == nullptr) {
    return HostString();
  }

  ByteString encoded;
  bool ok = AppendField(encoded, grantType) && AppendField(encoded, clientId) &&
            AppendField(encoded, clientSecret) && AppendField(encoded, userName) &&
            AppendField(encoded, password);
  for (int32_t i = 0; i < kKeyedValues; ++i) {
    const char16_t* name = nullptr;
    request->GetValueName(&name, i);
    ok = ok && AppendField(encoded, name) && AppendField(encoded, values[i]);
  }
  ok = ok && AppendField(encoded, Read(request, &ITokenRequest::GetOptionalTextA)) &&
       AppendField(encoded, Read(request, &ITokenRequest::GetOptionalTextB));
  // How the client authenticates, and the extra parameters and headers
  // that go with the request: each list ends with a field that is not set.
  const std::u16string style = ToUtf16Decimal(request->GetClientAuthentication());
  ok = ok && AppendField(encoded, style.c_str());
  for (bool headers : {false, true}) {
    for (int32_t i = 0; ok && i <= kTokenRequestListLimit; ++i) {
      const char16_t* name = nullptr;
      const char16_t* value = nullptr;
      if (headers) {
        request->GetHeader(&name, &value, i);
      } else {
        request->GetBodyParameter(&name, &value, i);
      }
      ok = AppendField(encoded, name);
      if (name == nullptr) break;
      ok = ok && AppendField(encoded, value);
    }
  }
  if (!ok || encoded.size() > UINT32_MAX) return HostString();

  char* digest = Md5Hex(reinterpret_cast<const uint8_t*>(encoded.data()),
                        static_cast<uint32_t>(encoded.size()));
  if (digest == nullptr) return HostString();
  HostString key;
  try {
    for (const char* digit = digest; *digit != 0; ++digit) key.push_back(char16_t(*digit));
  } catch (...) {
    ShrRelease(digest);
    throw;
  }
  ShrRelease(digest);
  return key;
}

}  // namespace RESTClient
