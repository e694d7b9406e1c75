/*
 * Loads the client library once per process and wraps a client object's raw calls for the tests.
 * SetUp gets the cached factory and makes a client, the send helpers turn a server path into a
 * full UTF-16 URL, and TearDown destroys the client. The reading helpers check the getter's result
 * and return a copy, so their text outlives the next send. The remaining functions convert text
 * and filter recorded header lines.
 */
#include "TransportFixture.h"

#include <cstdlib>

#include "support/Environment.h"
#include "support/LibraryEntry.h"
#include "support/SentHeaderLines.h"

namespace RESTClient::test {

namespace {

// The loopback server must be reached directly, whatever the environment
// says about proxies.
void IsolateEnvironment() {
  // Names are case-sensitive on POSIX systems, so both spellings have to be removed.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
    UnsetEnvironment(name);
  }
}

}  // namespace

// The static initialiser runs once, on the first call, and clears the proxy variables before the
// library is loaded. A null result would be kept too, and SetUp would then fail for each later
// test.
CreateHttpClientFunction TransportFactory() {
  static CreateHttpClientFunction factory = []() -> CreateHttpClientFunction {
    IsolateEnvironment();
    return LoadLibraryEntry<CreateHttpClientFunction>(TQHTTPCLIENT_PATH, "CreateHttpClient");
  }();
  return factory;
}

std::vector<HeaderField> LinesSent(const RecordedRequest& request) {
  std::vector<HeaderField> fields;
  for (const HeaderField& field : request.headers) {
    if (!IsAddedByTheHttpLibrary(field)) fields.push_back(field);
  }
  return fields;
}

std::string EmptyValueLine(const std::string& name) {
  return name + (kOnWinHttp ? ": " : ":");
}

std::u16string Widen(std::string_view bytes) {
  std::u16string text;
  // Without the cast, a byte such as 0xE9 would be sign-extended to 0xFFE9 where char is signed.
  // UTF-8 sequences are not decoded: each byte becomes its own unit.
  for (char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
  return text;
}

std::u16string TextOf(const char16_t* text) {
  return text == nullptr ? u"<null>" : text;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

void TransportTest::SetUp() {
  CreateHttpClientFunction factory = TransportFactory();
  ASSERT_NE(factory, nullptr);
  client = factory();
  ASSERT_NE(client, nullptr);
}

// GoogleTest calls this even after a fatal failure in SetUp, when there may be no client to
// destroy.
void TransportTest::TearDown() {
  if (client != nullptr) client->DestroyClient();
  client = nullptr;
}

int32_t TransportTest::Get(std::string_view path, const char16_t* method) {
  return client->SendNoBody(method, Widen(server.url(path)).c_str());
}

int32_t TransportTest::SendBytesTo(std::string_view path, const char16_t* method,
                                   const std::string& bytes) {
  return client->SendBytes(method, Widen(server.url(path)).c_str(),
                           reinterpret_cast<const uint8_t*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size()));
}

int32_t TransportTest::SendTextTo(std::string_view path, const char16_t* method,
                                  const char16_t* text, int32_t encoding) {
  return client->SendText(method, Widen(server.url(path)).c_str(), text, encoding);
}

std::u16string TransportTest::ResponseHeader(const char16_t* name) {
  const char16_t* value = nullptr;
  const int32_t result = client->FindResponseHeader(name, &value);
  if (result != 1) {
    EXPECT_EQ(value, nullptr);
    return u"<absent " + Widen(std::to_string(result)) + u">";
  }
  return TextOf(value);
}

std::string TransportTest::ResponseBody() {
  const uint8_t* bytes = nullptr;
  // A getter that leaves the count unset must not pass for one that reports an empty body.
  uint32_t count = 12345;
  EXPECT_EQ(client->GetResponseBytes(&bytes, &count), 1);
  EXPECT_NE(bytes, nullptr);
  // Even an empty body must come with a non-null pointer. The expectation above does not stop the
  // function, so this return keeps null out of the string constructor.
  if (bytes == nullptr) return "<null>";
  return std::string(reinterpret_cast<const char*>(bytes), count);
}

std::u16string TransportTest::ResponseBlock() {
  const char16_t* block = nullptr;
  EXPECT_EQ(client->GetResponseHeaderBlock(&block), 1);
  return TextOf(block);
}

std::u16string TransportTest::RequestBlock() {
  const char16_t* block = nullptr;
  EXPECT_EQ(client->GetRequestHeaderBlock(&block), 1);
  return TextOf(block);
}

std::u16string TransportTest::StatusText() {
  const char16_t* text = nullptr;
  EXPECT_EQ(client->GetStatusText(&text), 1);
  return TextOf(text);
}

std::vector<HeaderField> CallerHeaders(const RecordedRequest& request) {
  std::vector<HeaderField> fields;
  for (const HeaderField& field : LinesSent(request)) {
    // The filter goes by name alone, so an Accept or User-Agent set by the caller is dropped as
    // well.
    if (field.name == "Host" || field.name == "Content-Length" || field.name == "User-Agent" ||
        field.name == "Accept") {
      continue;
    }
    fields.push_back(field);
  }
  return fields;
}

}  // namespace RESTClient::test
