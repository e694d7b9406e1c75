// The charset of a response, taken from Content-Type, and the decoding of
// the body with it, through a real client on a scripted transport (the
// module's test fakes). The input gives the request's and the response's
// Content-Type (or none), the send (with a body, whose charset comes from the
// request's Content-Type, or without one) and the body bytes.
//
// Checked for every input: the charset in force is the one a plain
// reading of the charset parameter finds (fields joined by ", " taken in
// turn, the response's winning over the request's); the status and
// text are what the module's own conversions give for that charset (a
// named charset through ConvertCharset to UTF-16LE, none by detection);
// the out pointer is null whenever there is no text; GetResponseText and
// GetResponseTextAs give what DecodeDetectedText and DecodeText give.
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/text/AnsiText.h"
#include "module/text/CharsetConversion.h"
#include "module/text/TextDecoding.h"
#include "restclient/RestClientModule.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"
#include "support/fakes/FakeComponents.h"

namespace {

using namespace RESTClient;

constexpr size_t kMaxInput = 1 << 14;

struct Client {
  IRestClient* client = nullptr;
  test::FakeTransport* transport = nullptr;
  Client() {
    test::RegisterFakeModules();
    client = CreateRestClient();
    FUZZ_CHECK(client != nullptr);
    transport = &test::World().LastTransport();
  }
};

Client& TheClient() {
  static Client client;
  return client;
}

// A header value from the input: bytes as Latin-1 units, or pairs of bytes
// as UTF-16 units (so that units beyond ASCII and NULs reach the module).
std::u16string HeaderValue(fuzz::FuzzInput& input) {
  const bool wide = input.choose(4) == 0;
  const std::string_view bytes = input.piece();
  std::u16string value;
  if (wide) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      value.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                            static_cast<uint8_t>(bytes[i + 1]) << 8));
    }
  } else {
    for (const char byte : bytes) value.push_back(static_cast<uint8_t>(byte));
  }
  // Header texts end at a NUL, as the transport hands them out.
  return value.substr(0, value.find(u'\0'));
}

// Without the blanks (SP, HTAB) around it. The fake transport trims the
// request header's value so, as a transport does.
std::u16string Trimmed(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return std::u16string(text);
}

std::u16string UpperAscii(std::u16string text) {
  for (char16_t& unit : text) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - (u'a' - u'A'));
  }
  return text;
}

// The fields of a joined value: cut at commas that no quoted-string holds.
std::vector<std::u16string> Fields(std::u16string_view value) {
  std::vector<std::u16string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < value.size(); ++i) {
    const char16_t unit = value[i];
    if (!quoted && unit == u',') {
      fields.emplace_back();
      continue;
    }
    fields.back().push_back(unit);
    if (quoted && unit == u'\\' && i + 1 < value.size()) {
      fields.back().push_back(value[++i]);
    } else if (unit == u'"') {
      quoted = !quoted;
    }
  }
  return fields;
}

struct Field {
  std::u16string essence;                 // upper-cased
  std::optional<std::u16string> charset;  // upper-cased; nullopt: none named
};

// One field: the text before the first ';' (none when it holds '=': the
// field starts with a parameter), then name=value parameters, a value
// quoted when it starts with '"'; the first charset counts, and an empty one
// makes the name empty.
Field ReadField(std::u16string_view text) {
  Field field;
  const size_t semicolon = text.find(u';');
  const std::u16string_view head = text.substr(0, semicolon);
  size_t i = 0;
  if (head.find(u'=') == std::u16string_view::npos) {
    field.essence = UpperAscii(Trimmed(head));
    if (semicolon == std::u16string_view::npos) return field;
    i = semicolon + 1;
  }
  const size_t n = text.size();
  while (i < n) {
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    std::u16string name;
    while (i < n && text[i] != u'=' && text[i] != u';') name.push_back(text[i++]);
    if (i == n) break;
    if (text[i++] == u';') continue;
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    std::u16string value;
    if (i < n && text[i] == u'"') {
      for (++i; i < n && text[i] != u'"'; ++i) {
        if (text[i] == u'\\' && i + 1 < n) ++i;
        value.push_back(text[i]);
      }
      while (i < n && text[i] != u';') ++i;
    } else {
      while (i < n && text[i] != u';') value.push_back(text[i++]);
      value = Trimmed(value);
    }
    ++i;
    if (!field.charset && UpperAscii(name) == u"CHARSET") {
      field.charset = UpperAscii(value);
    }
  }
  return field;
}

// The plain reading of a Content-Type value: the fields in turn, a field of
// another type than the one before it bringing its charset or none, one of
// the same type without a charset keeping the earlier one. Upper-cased;
// nullopt when none results.
std::optional<std::u16string> CharsetOf(const std::u16string& contentType) {
  std::optional<std::u16string> charset;
  std::optional<std::u16string> essence;
  for (const std::u16string& text : Fields(contentType)) {
    const std::u16string trimmed = Trimmed(text);
    if (trimmed.empty()) continue;
    Field field = ReadField(trimmed);
    if (field.charset || field.essence != essence) charset = std::move(field.charset);
    essence = field.essence;
  }
  return charset;
}

struct Decoded {
  int32_t status = 0;
  std::optional<std::u16string> text;
};

Decoded TextOf(int32_t result, char16_t* units, int32_t count) {
  Decoded decoded{result, std::nullopt};
  if (units != nullptr) {
    decoded.text = std::u16string(units, static_cast<size_t>(count));
    ShrRelease(units);
  }
  return decoded;
}

// The body decoded with `charset` by the module's conversions.
Decoded ExpectedBody(const std::u16string& charset, std::string_view body) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  const auto length = static_cast<uint32_t>(body.size());
  if (charset.empty()) {
    char16_t* text = nullptr;
    const int32_t units = DecodeDetectedText(bytes, length, &text);
    if (units < 0) return {kStatusConversionFailed, std::nullopt};
    return TextOf(kStatusSuccess, text, units);
  }
  char* name = ToAnsiText(charset.c_str());
  FUZZ_CHECK(name != nullptr);
  uint8_t* converted = nullptr;
  uint32_t convertedLength = 0;
  const int32_t result =
      ConvertCharset(name, "UTF-16LE", bytes, length, &converted, &convertedLength);
  ShrRelease(name);
  if (result == EILSEQ) return {kStatusInvalidCharset, std::nullopt};
  if (result != 0) return {kStatusConversionFailed, std::nullopt};
  Decoded decoded{kStatusConversionFailed, std::nullopt};
  if (convertedLength > 0) {
    // UTF-16LE units; an odd last byte cannot come of a conversion to it.
    std::u16string text;
    for (uint32_t i = 0; i + 1 < convertedLength; i += 2) {
      text.push_back(static_cast<char16_t>(converted[i] | converted[i + 1] << 8));
    }
    decoded = {kStatusSuccess, text};
  }
  ShrRelease(converted);
  return decoded;
}

// The status of the request body "x" in `charset`: 1, or why it cannot go.
int32_t RequestBodyStatus(const std::u16string& charset) {
  char* name = ToAnsiText(charset.c_str());
  FUZZ_CHECK(name != nullptr);
  const uint8_t body[] = {'x', 0};
  uint8_t* converted = nullptr;
  uint32_t convertedLength = 0;
  const int32_t result = ConvertCharset("UTF-16LE", name, body, 2, &converted, &convertedLength);
  ShrRelease(name);
  ShrRelease(converted);
  if (result == 0) return convertedLength > 0 ? kStatusSuccess : kStatusConversionFailed;
  return result == EILSEQ ? kStatusInvalidCharset : kStatusConversionFailed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  fuzz::FuzzInput input(data, size);
  const uint32_t shape = input.choose(8);
  const bool withBody = (shape & 1) != 0;
  const bool requestNamesType = (shape & 2) != 0;
  const bool responseNamesType = (shape & 4) != 0;
  const std::u16string requestType = HeaderValue(input);
  const std::u16string responseType = HeaderValue(input);
  const std::string_view body = input.rest();

  Client& the = TheClient();
  test::FakeTransport& transport = *the.transport;
  transport.calls.clear();
  transport.sentAuthorizations.clear();
  transport.lines.clear();
  if (requestNamesType) transport.lines.push_back(u"Content-Type: " + requestType);
  transport.responseHeaders.clear();
  if (responseNamesType) transport.responseHeaders[u"Content-Type"] = responseType;
  transport.responseBody.assign(body);
  test::World().events.clear();

  // The charset in force for the response, read plainly.
  std::u16string charset;
  if (withBody && requestNamesType && !Trimmed(requestType).empty()) {
    charset = CharsetOf(Trimmed(requestType)).value_or(charset);
  }
  const int32_t requestStatus = charset.empty() ? kStatusSuccess : RequestBodyStatus(charset);
  if (responseNamesType && !responseType.empty()) {
    charset = CharsetOf(responseType).value_or(charset);
  }

  const char16_t* out = u"stale";
  const int32_t status = withBody
                             ? the.client->SendRequestWithBody(u"POST", u"http://h/", u"x", &out)
                             : the.client->SendRequestWithoutBody(u"GET", u"http://h/", &out);
  if (requestStatus != kStatusSuccess) {
    FUZZ_CHECK(status == requestStatus);
    FUZZ_CHECK(out == nullptr);
    return 0;
  }
  if (body.empty()) {
    FUZZ_CHECK(status == kStatusSuccess);
    FUZZ_CHECK(out == nullptr);
    return 0;
  }
  const Decoded expected = ExpectedBody(charset, body);
  FUZZ_CHECK(status == expected.status);
  FUZZ_CHECK(expected.text.has_value() == (out != nullptr));
  if (out != nullptr) FUZZ_CHECK(std::u16string(out) == expected.text->c_str());

  // The body-text operations: detection, and a fixed encoding.
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  const auto length = static_cast<uint32_t>(body.size());
  const char16_t* text = nullptr;
  char16_t* reference = nullptr;
  int32_t units = DecodeDetectedText(bytes, length, &reference);
  FUZZ_CHECK(the.client->GetResponseText(&text) == (units > 0 ? kStatusSuccess : kStatusFailed));
  FUZZ_CHECK((units > 0) == (text != nullptr));
  if (units > 0)
    FUZZ_CHECK(std::u16string(text) ==
               std::u16string(reference, static_cast<size_t>(units)).c_str());
  ShrRelease(reference);
  const int32_t encoding = static_cast<int32_t>(shape % 4);
  reference = nullptr;
  units = DecodeText(bytes, length, encoding, &reference);
  FUZZ_CHECK(the.client->GetResponseTextAs(&text, encoding) ==
             (units > 0 ? kStatusSuccess : kStatusFailed));
  if (units > 0) FUZZ_CHECK(std::u16string(text) == std::u16string(reference).c_str());
  ShrRelease(reference);
  return 0;
}
