// Whole exchanges through the real module, transport and compression
// component against the loopback server: bodies in the request's charset,
// responses decoded from theirs, gzip undone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "support/Environment.h"
#include "support/GzipMaker.h"
#include "support/LoopbackServer.h"
#include "support/WideText.h"

namespace RESTClient {
namespace {

using test::Gzip;
using test::LoopbackServer;
using test::ScriptedResponse;

ScriptedResponse Body(std::string body, std::string contentType, std::string contentEncoding = "") {
  ScriptedResponse response = ScriptedResponse::Text(200, std::move(body), std::move(contentType));
  if (!contentEncoding.empty()) response.headers.push_back({"Content-Encoding", contentEncoding});
  return response;
}

class ExchangeOverHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    client = CreateRestClient();
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->ClearRequestHeaders(), kStatusSuccess) << "the real transport did not load";
  }
  void TearDown() override {
    if (client != nullptr) client->Destroy();
  }

  std::u16string Url(const std::string& path) const { return test::FromAscii(server.url(path)); }
  void ContentType(const char16_t* value) {
    ASSERT_EQ(client->SetRequestHeader(WideString(u"Content-Type"), WideString(value), 1), 1);
  }
  int32_t Get(const std::string& path) {
    out = nullptr;
    return client->SendRequestWithoutBody(u"GET", Url(path).c_str(), &out);
  }
  std::u16string Out() const { return out == nullptr ? u"<null>" : std::u16string(out); }

  LoopbackServer server;
  IRestClient* client = nullptr;
  const char16_t* out = nullptr;
};

TEST_F(ExchangeOverHttp, Utf8JsonBothWays) {
  server.enqueue(
      Body("{\"name\":\"Z\xC3\xBCrich \xE2\x82\xAC\"}", "application/json; charset=utf-8"));
  ContentType(u"application/json; charset=utf-8");
  ASSERT_EQ(
      client->SendPostRequest(Url("/items").c_str(), u"{\"city\":\"K\u00f6ln \u65e5\"}", &out), 1);
  EXPECT_EQ(server.last().method, "POST");
  EXPECT_EQ(server.last().body, "{\"city\":\"K\xC3\xB6ln \xE6\x97\xA5\"}");
  EXPECT_EQ(Out(), u"{\"name\":\"Z\u00fcrich \u20ac\"}");
}

TEST_F(ExchangeOverHttp, Latin1RequestAndResponse) {
  server.enqueue(Body("caf\xE9 cr\xE8me", "text/plain"));
  ContentType(u"text/plain; charset=ISO-8859-1");
  ASSERT_EQ(client->SendRequestWithBody(u"PUT", Url("/note").c_str(), u"\u00e0 la carte", &out), 1);
  EXPECT_EQ(server.last().body, "\xE0 la carte");
  EXPECT_EQ(Out(), u"caf\u00e9 cr\u00e8me") << "the request's charset decodes the response";
}

TEST_F(ExchangeOverHttp, ShiftJisResponse) {
  server.enqueue(Body("\x93\xFA\x96\x7B\x8C\xEA", "text/plain; charset=Shift_JIS"));
  ASSERT_EQ(Get("/ja"), 1);
  EXPECT_EQ(Out(), u"\u65e5\u672c\u8a9e");
  server.enqueue(Body("abc", "text/plain; charset=x-no-such-charset"));
  EXPECT_EQ(Get("/unknown"), kStatusInvalidCharset);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ExchangeOverHttp, GzipBodiesAreUndone) {
  std::string json = "[";
  for (int i = 0; i < 2000; ++i) json += "{\"id\":" + std::to_string(i) + ",\"v\":\"\xC3\xA9\"},";
  json.back() = ']';
  server.enqueue(Body(Gzip(json), "application/json; charset=utf-8", "gzip"));
  ASSERT_EQ(Get("/big"), 1);
  EXPECT_EQ(test::ToUtf8(Out()), json);

  // Two members make one body.
  server.enqueue(Body(Gzip("Hello, ") + Gzip("World!"), "text/plain", "gzip"));
  ASSERT_EQ(Get("/two"), 1);
  EXPECT_EQ(Out(), u"Hello, World!");

  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(client->GetResponseBody(&bytes, &length), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "Hello, World!");
}

TEST_F(ExchangeOverHttp, BrokenGzipFails) {
  std::string corrupt = Gzip("some text that will be damaged");
  corrupt[corrupt.size() - 6] ^= 0x55;  // inside the CRC-32
  std::string truncated = Gzip("some text that will be cut short");
  truncated.resize(truncated.size() / 2);
  for (const std::string& body : {corrupt, truncated, std::string("not gzip at all")}) {
    server.enqueue(Body(body, "text/plain", "gzip"));
    EXPECT_EQ(Get("/broken"), kStatusDecompressionFailed);
    EXPECT_EQ(out, nullptr);
  }
}

// 64 MiB of zeros is about 64 KiB of gzip; with a 1 MiB limit the module's
// extractor gives up instead of holding the expansion.
TEST_F(ExchangeOverHttp, ABodyThatExpandsPastTheLimitFails) {
  test::SetEnvironment("RESTCLIENT_GZIP_OUTPUT_LIMIT", "1048576");
  server.enqueue(Body(Gzip(std::string(64u << 20, '\0')), "text/plain", "gzip"));
  EXPECT_EQ(Get("/bomb"), kStatusGzipOutputTooLarge);
  test::UnsetEnvironment("RESTCLIENT_GZIP_OUTPUT_LIMIT");
  server.enqueue(Body(Gzip(std::string(1000, 'a')), "text/plain", "gzip"));
  ASSERT_EQ(Get("/fine"), 1);
  EXPECT_EQ(Out().size(), 1000u);
}

TEST_F(ExchangeOverHttp, OtherCodingsPassUnchanged) {
  const std::string deflated("\x78\x9c\x4b\x04\x00\x00\x62\x00\x62", 9);
  server.enqueue(Body(deflated, "application/octet-stream", "deflate"));
  ASSERT_EQ(Get("/deflate"), 1);
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(client->GetResponseBody(&bytes, &length), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), deflated);
}

TEST_F(ExchangeOverHttp, EncodingDetectedFromTheBody) {
  server.enqueue(Body(std::string("\xFF\xFEh\0i\0", 6), "text/plain"));
  ASSERT_EQ(Get("/utf16"), 1);
  EXPECT_EQ(Out(), u"\uFEFFhi");
  server.enqueue(Body("\xEF\xBB\xBFok", "text/plain"));
  ASSERT_EQ(Get("/bom"), 1);
  EXPECT_EQ(Out(), u"\uFEFFok");
  const char16_t* text = nullptr;
  ASSERT_EQ(client->GetResponseTextAs(&text, 2), 1);
  EXPECT_EQ(std::u16string(text), u"\uFEFFok");
}

TEST_F(ExchangeOverHttp, ErrorStatusesAreAnswersToo) {
  for (int status : {404, 500}) {
    server.enqueue(ScriptedResponse::Text(status, "{\"error\":\"nope\"}", "application/json"));
    ASSERT_EQ(Get("/fail"), 1) << status;
    EXPECT_EQ(client->GetResponseStatusCode(), status);
    EXPECT_EQ(Out(), u"{\"error\":\"nope\"}");
  }
  // No body, no text: the pointer from the last send is not left behind.
  server.enqueue(ScriptedResponse::Status(204));
  out = u"untouched";
  ASSERT_EQ(client->SendRequestWithoutBody(u"DELETE", Url("/x").c_str(), &out), 1);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ExchangeOverHttp, UnauthorizedWithABearerToken) {
  server.setDefaultResponse(ScriptedResponse::Text(401, "who are you"));
  ASSERT_EQ(Get("/private"), 1);
  EXPECT_EQ(Out(), u"who are you");
  ASSERT_EQ(client->SetBearerToken(u"t0k3n"), 1);
  EXPECT_EQ(Get("/private"), kStatusUnauthorized);
  EXPECT_EQ(server.last().header("Authorization"), "Bearer t0k3n");
  // A rejected token leaves the earlier Authorization line but no token:
  // a 401 is an answer again.
  EXPECT_EQ(client->SetBearerToken(u"bad\ntoken"), kStatusFailed);
  EXPECT_EQ(Get("/private"), 1);
  EXPECT_EQ(server.last().header("Authorization"), "Bearer t0k3n");
}

}  // namespace
}  // namespace RESTClient
