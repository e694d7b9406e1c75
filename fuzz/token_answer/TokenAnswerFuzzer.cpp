// The OAuth component's reading of the token endpoint's answer: status and
// body bytes in, a token answer or a failure value out. Inputs reach 1 MiB
// (the component's answer limit), and a choice wraps the body in up to
// 200,000 levels of arrays so that deep nesting is reached from small
// inputs.
//
// Checked against the JSON library as the reference, wherever that parses
// the body (it refuses numbers beyond double, which we read): the same
// verdict on the JSON, the same top-level members with the same kinds,
// strings and numbers, the lifetime of expires_in (within one second where
// the reference rounds to double first), and the result and token that the
// answer's members call for.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "module/oauth/B64Token.h"
#include "oauth/ExpiresIn.h"
#include "oauth/SecretRedaction.h"
#include "oauth/TokenAnswer.h"
#include "oauth/TopLevelJson.h"
#include "oauth/Utf8Text.h"
#include "restclient/OAuthFailure.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"

namespace {

using nlohmann::json;
using RESTClient::fuzz::FuzzInput;
using namespace RESTClient;
using namespace RESTClient::oauth;

constexpr int32_t kStatuses[] = {200, 201, 400, 401, 500, 302};
constexpr uint32_t kMostLevels = 200000;
constexpr int32_t kMaxSeconds = std::numeric_limits<int32_t>::max();

// The body: as given, or wrapped in nested arrays under one of a few
// members (or alone): mostly a few levels, now and then up to 200,000.
std::string Body(FuzzInput& input) {
  static const char* const kWrappers[][2] = {
      {"", ""},
      {R"({"error":)", "}"},
      {R"({"access_token":"t","x":)", "}"},
      {R"({"error":"invalid_grant","error_description":)", "}"},
  };
  const uint32_t wrapper = input.choose(8);
  if (wrapper >= std::size(kWrappers)) return std::string(input.rest());
  uint32_t levels = input.choose(256);
  if (levels == 255) levels = input.u32() % (kMostLevels + 1);
  std::string body = kWrappers[wrapper][0];
  body.append(levels, '[');
  body += input.rest();
  body.append(levels, ']');
  return body + kWrappers[wrapper][1];
}

bool IsNull(const json* value) {
  return value == nullptr || value->is_null();
}

const json* Find(const json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

JsonKind KindOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return JsonKind::kNull;
    case json::value_t::boolean:
      return value.get<bool>() ? JsonKind::kTrue : JsonKind::kFalse;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return JsonKind::kNumber;
    case json::value_t::string:
      return JsonKind::kString;
    case json::value_t::array:
      return JsonKind::kArray;
    default:
      return JsonKind::kObject;
  }
}

// The lifetime as the component read it before it had a reader of its own:
// through the library's number types.
std::optional<int32_t> ReferenceSeconds(const json& member, bool& rounded) {
  rounded = false;
  if (member.is_number_unsigned()) {
    const auto seconds = member.get<uint64_t>();
    return seconds > uint64_t{kMaxSeconds} ? kMaxSeconds : static_cast<int32_t>(seconds);
  }
  if (member.is_number_integer()) {
    const auto seconds = member.get<int64_t>();
    if (seconds <= 0) return 0;
    return seconds > kMaxSeconds ? kMaxSeconds : static_cast<int32_t>(seconds);
  }
  if (member.is_number_float()) {
    rounded = true;
    const double seconds = member.get<double>();
    if (!(seconds > 0)) return 0;
    return seconds >= kMaxSeconds ? kMaxSeconds : static_cast<int32_t>(seconds);
  }
  return std::nullopt;
}

void CheckMembers(const json& reference, const TopLevelJson& ours) {
  FUZZ_CHECK(ours.members.size() == reference.size());
  for (const auto& [name, value] : reference.items()) {
    const JsonValue* member = ours.find(name);
    FUZZ_CHECK(member != nullptr);
    FUZZ_CHECK(member->kind == KindOf(value));
    if (value.is_string()) FUZZ_CHECK(member->text == value.get_ref<const std::string&>());
    if (value.is_number()) {
      FUZZ_CHECK(std::strtod(member->text.c_str(), nullptr) == value.get<double>());
    }
  }
  if (const json* expiresIn = Find(reference, "expires_in")) {
    bool rounded = false;
    const std::optional<int32_t> expected = ReferenceSeconds(*expiresIn, rounded);
    const int32_t seconds = ReadExpiresIn(ours.find("expires_in"));
    if (expected) {
      const int64_t difference = int64_t{seconds} - *expected;
      FUZZ_CHECK(rounded ? std::llabs(difference) <= 1 : difference == 0);
    }
    FUZZ_CHECK(seconds >= 0);
  }
}

bool IsBearer(const json& object) {
  const json* type = Find(object, "token_type");
  if (IsNull(type)) return true;
  if (!type->is_string()) return false;
  std::string lower = type->get<std::string>();
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "bearer";
}

// What the answer calls for, read from the reference's tree.
int32_t ExpectedResult(int32_t status, const json* reference, std::optional<std::string>& token) {
  token.reset();
  if (status >= 300 && status <= 399) return kOAuthRedirected;
  const bool object = reference != nullptr && reference->is_object();
  const json* error = object ? Find(*reference, "error") : nullptr;
  if (IsNull(error)) error = nullptr;
  if ((status < 200 || status > 299) && error == nullptr) return kOAuthHttpError;
  if (reference == nullptr) return kOAuthNotJson;
  if (!object) return kOAuthNotJsonObject;
  if (error != nullptr) return error->is_string() ? 1 : kOAuthMalformedErrorAnswer;
  const json* accessToken = Find(*reference, "access_token");
  if (accessToken == nullptr || !accessToken->is_string() || !IsBearer(*reference)) return 1;
  token = accessToken->get<std::string>();
  return IsB64Token(std::string_view(*token)) ? 1 : kOAuthInvalidAccessToken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kOAuthAnswerLimit + 8) return 0;
  FuzzInput input(data, size);
  EndpointAnswer answer;
  answer.status = kStatuses[input.choose(std::size(kStatuses))];
  answer.body = Body(input);
  // The endpoint never hands on more than the limit.
  if (answer.body.size() > kOAuthAnswerLimit) return 0;

  SecretTexts secrets;
  secrets.Add("hunter2");
  secrets.Add("s3cr/t");
  TokenAnswer read;
  const int32_t result = ReadTokenAnswer(answer, secrets, read);

  const TopLevelJson ours = ReadTopLevelJson(answer.body);
  std::optional<json> reference;
  bool referenceOverflowed = false;
  // The library takes a NUL byte for the end of the text; JSON allows none
  // anywhere (a string must escape it), so such a body is no JSON.
  if (answer.body.find('\0') == std::string::npos) {
    try {
      reference = json::parse(answer.body);
    } catch (const json::out_of_range&) {
      referenceOverflowed = true;  // a number beyond double: ours reads it
    } catch (const json::parse_error&) {
    }
  }
  if (reference) {
    FUZZ_CHECK(ours.shape ==
               (reference->is_object() ? JsonShape::kObject : JsonShape::kOtherValue));
    if (reference->is_object()) CheckMembers(*reference, ours);
  } else if (!referenceOverflowed) {
    FUZZ_CHECK(ours.shape == JsonShape::kInvalid);
  }

  if (!referenceOverflowed) {
    std::optional<std::string> token;
    FUZZ_CHECK(result == ExpectedResult(answer.status, reference ? &*reference : nullptr, token));
    if (result == 1) {
      FUZZ_CHECK(read.accessToken.has_value() == token.has_value());
      if (read.accessToken) FUZZ_CHECK(*read.accessToken == Utf8ToUtf16(*token));
    }
  }
  if (result == 1) {
    FUZZ_CHECK(!(read.accessToken && read.error));
    if (read.accessToken) {
      FUZZ_CHECK(IsB64Token(std::u16string_view(*read.accessToken)));
    }
    FUZZ_CHECK(read.httpStatus == answer.status);
  }
  return 0;
}
