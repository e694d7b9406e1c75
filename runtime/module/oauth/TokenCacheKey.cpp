// The token cache key. It covers every text of the token request that the
// OAuth component sends to obtain a token (grant, credentials, the grant's
// values and their names, scope, token location, client authentication,
// extra parameters and headers), exactly as given (no case folding, no
// conversion: the UTF-16 code units themselves), each field
// length-prefixed so that no two requests share an encoding, and is
// digested with MD5 into a fixed-size key. Two requests
// that the authorization server could answer differently never share a
// cached token.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// The key's encoding, digested as it is made: "-;" for a text that is not
// set, else "<units>:<code units>;", each UTF-16 code unit as two bytes, low
// byte first. The texts enter the key exactly as the host gave them: two
// texts that differ in any code unit (an unpaired surrogate and U+FFFD
// included) never share a key. The bytes go to MD5 through a small buffer,
// and no encoding is kept; one of more than 4 GiB makes no key.
class KeyDigest {
 public:
  KeyDigest() noexcept { Md5Init(context_); }

  // False when the encoding would pass 4 GiB.
  bool AppendField(const char16_t* text) noexcept {
    if (text == nullptr) {
      PutAscii("-;");
      return true;
    }
    const size_t units = TextLength(text);
    if (size_ > UINT32_MAX || units > (UINT32_MAX - size_) / 2) return false;
    PutDecimal(units);
    PutByte(':');
    PutUnits(text, units);
    PutByte(';');
    return true;
  }

  // The digest as 32 lower-case hexadecimal digits; empty when the encoding
  // passed 4 GiB.
  HostString Finish() {
    if (size_ > UINT32_MAX) return HostString();
    Flush();
    const uint8_t* digest = Md5Final(context_);
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    HostString key(32, u'0');
    for (size_t i = 0; i < 16; ++i) {
      key[2 * i] = kDigits[digest[i] >> 4];
      key[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return key;
  }

 private:
  void Flush() noexcept {
    if (used_ > 0) Md5Update(context_, buffer_, used_);
    used_ = 0;
  }
  void PutByte(char byte) noexcept {
    if (used_ == sizeof(buffer_)) Flush();
    buffer_[used_++] = static_cast<uint8_t>(byte);
    ++size_;
  }
  void PutAscii(std::string_view text) noexcept {
    for (char byte : text) PutByte(byte);
  }
  template <class Integer>
  void PutDecimal(Integer value) noexcept {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    PutAscii(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  void PutUnits(const char16_t* text, size_t units) noexcept {
    while (units > 0) {
      if (used_ + 2 > sizeof(buffer_)) Flush();
      const size_t room = (sizeof(buffer_) - used_) / 2;
      const size_t take = units < room ? units : room;
      uint8_t* out = buffer_ + used_;
      if constexpr (std::endian::native == std::endian::little) {
        // The code units' own bytes are the encoding's.
        std::memcpy(out, text, 2 * take);
      } else {
        for (size_t i = 0; i < take; ++i) {
          out[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
          out[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
        }
      }
      used_ += static_cast<uint32_t>(2 * take);
      size_ += 2 * take;
      text += take;
      units -= take;
    }
  }

  Md5Context context_;
  uint8_t buffer_[256];
  uint32_t used_ = 0;  // bytes in buffer_
  uint64_t size_ = 0;  // bytes of the encoding so far
};

// The client authentication style as a field, in decimal ("-1" for -1).
bool AppendDecimalField(KeyDigest& digest, int32_t value) noexcept {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  char16_t text[16] = {};
  for (char* digit = digits; digit != end; ++digit) text[digit - digits] = char16_t(*digit);
  return digest.AppendField(text);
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

  KeyDigest digest;
  bool ok = digest.AppendField(grantType) && digest.AppendField(clientId) &&
            digest.AppendField(clientSecret) && digest.AppendField(userName) &&
            digest.AppendField(password);
  for (int32_t i = 0; i < kKeyedValues; ++i) {
    const char16_t* name = nullptr;
    request->GetValueName(&name, i);
    ok = ok && digest.AppendField(name) && digest.AppendField(values[i]);
  }
  ok = ok && digest.AppendField(Read(request, &ITokenRequest::GetOptionalTextA)) &&
       digest.AppendField(Read(request, &ITokenRequest::GetOptionalTextB));
  // How the client authenticates, and the extra parameters and headers
  // that go with the request: each list ends with a field that is not set.
  ok = ok && AppendDecimalField(digest, request->GetClientAuthentication());
  for (bool headers : {false, true}) {
    for (int32_t i = 0; ok && i <= kTokenRequestListLimit; ++i) {
      const char16_t* name = nullptr;
      const char16_t* value = nullptr;
      if (headers) {
        request->GetHeader(&name, &value, i);
      } else {
        request->GetBodyParameter(&name, &value, i);
      }
      ok = digest.AppendField(name);
      if (name == nullptr) break;
      ok = ok && digest.AppendField(value);
    }
  }
  if (!ok) return HostString();
  return digest.Finish();
}

}  // namespace RESTClient
