// Body text through the real module and transport against the loopback
// server, as tables of what crosses the wire: the response's header fields
// and body bytes against the status and text a send hands out, and the
// request's Content-Type and body text against the bytes the server gets.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "support/GzipMaker.h"
#include "support/LoopbackServer.h"
#include "support/SystemCharsets.h"
#include "support/WideText.h"

namespace RESTClient {
namespace {

using test::Gzip;
using test::HeaderField;
using test::LoopbackServer;
using test::ScriptedResponse;

// A response as the server writes it (Content-Length is added) and what a
// send without a body makes of it.
struct ResponseRow {
  const char* what;
  std::vector<HeaderField> headers;  // in this order; repeated names stay apart
  std::string body;                  // the bytes on the wire
  int32_t status;                    // of the send
  const char16_t* text;              // the text handed out; null: none
};

// The charset a row's Content-Type names plainly (charset=NAME), if any.
std::string CharsetNamed(const std::vector<HeaderField>& headers) {
  constexpr std::string_view kParameter = "charset=";
  for (const HeaderField& header : headers) {
    const size_t at = header.value.find(kParameter);
    if (header.name != "Content-Type" || at == std::string::npos) continue;
    const std::string rest = header.value.substr(at + kParameter.size());
    return rest.substr(0, rest.find(';'));
  }
  return "";
}

// A request body sent as text under a Content-Type, and what reaches the
// server of it.
struct RequestRow {
  const char* what;
  const char16_t* contentType;
  const char16_t* body;
  std::optional<std::string> bytes;  // the body received; nullopt: no request arrives
  int32_t status;                    // of the send
};

class BodyTextOverHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    client = CreateRestClient();
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->ClearRequestHeaders(), kStatusSuccess) << "the real transport did not load";
  }
  void TearDown() override {
    if (client != nullptr) client->Destroy();
  }

  std::u16string Url() const { return test::FromAscii(server.url("/text")); }

  LoopbackServer server;
  IRestClient* client = nullptr;
};

TEST_F(BodyTextOverHttp, ResponsesDecodeToTheirText) {
  const ResponseRow rows[] = {
      {"a quoted charset among other parameters",
       {{"Content-Type", "text/plain; charset=\"utf-8\"; format=flowed"}},
       "caf\xC3\xA9",
       kStatusSuccess,
       u"caf\u00e9"},
      {"a plain charset before another parameter",
       {{"Content-Type", "text/plain; charset=iso-8859-1; format=flowed"}},
       "caf\xC3\xA9",
       kStatusSuccess,
       u"caf\u00c3\u00a9"},
      {"two fields of one type: the charset of the first stays",
       {{"Content-Type", "text/plain; charset=iso-8859-1"}, {"Content-Type", "text/plain"}},
       "caf\xC3\xA9",
       kStatusSuccess,
       u"caf\u00c3\u00a9"},
      {"two fields of two types: the last names none, the body is detected",
       {{"Content-Type", "text/html; charset=iso-8859-1"}, {"Content-Type", "text/plain"}},
       "caf\xC3\xA9",
       kStatusSuccess,
       u"caf\u00e9"},
      {"an unknown charset, quoted",
       {{"Content-Type", "text/plain; charset=\"x-no-such-charset\""}},
       "abc",
       kStatusInvalidCharset,
       nullptr},
      {"a stray byte in UTF-8 is skipped, the rest kept",
       {{"Content-Type", "text/plain; charset=utf-8"}},
       "caf\xC3\xA9 \xFF!",
       kStatusSuccess,
       u"caf\u00e9 !"},
      {"UTF-16 without a byte order mark is big-endian",
       {{"Content-Type", "text/plain; charset=UTF-16"}},
       std::string("\0h\0i", 4),
       kStatusSuccess,
       u"hi"},
      {"UTF-16 with a little-endian mark",
       {{"Content-Type", "text/plain; charset=UTF-16"}},
       std::string("\xFF\xFEh\0i\0", 6),
       kStatusSuccess,
       u"hi"},
      {"UCS-4 without a mark is big-endian",
       {{"Content-Type", "text/plain; charset=UCS-4"}},
       std::string("\0\0\0h", 4),
       kStatusSuccess,
       u"h"},
      {"ISO-2022-JP follows its shift state across an invalid byte",
       {{"Content-Type", "text/plain; charset=ISO-2022-JP"}},
       "A\x1B$B\x80"
       "0!\x1B(BZ",
       kStatusSuccess,
       u"A\u4e9cZ"},
      {"two gzip members and zero padding: one body",
       {{"Content-Type", "text/plain; charset=utf-8"}, {"Content-Encoding", "gzip"}},
       Gzip("caf\xC3\xA9, ") + Gzip("cr\xC3\xA8me") + std::string(512, '\0'),
       kStatusSuccess,
       u"caf\u00e9, cr\u00e8me"},
      {"a gzip member and garbage after it",
       {{"Content-Type", "text/plain; charset=utf-8"}, {"Content-Encoding", "gzip"}},
       Gzip("caf\xC3\xA9") + "garbage",
       kStatusDecompressionFailed,
       nullptr},
  };
  for (const ResponseRow& row : rows) {
    SCOPED_TRACE(row.what);
    if (!test::SystemHasCharset(CharsetNamed(row.headers))) {
      std::cout << "left out, a charset this system lacks: " << row.what << "\n";
      continue;
    }
    ScriptedResponse response;
    response.headers = row.headers;
    response.body = row.body;
    server.enqueue(response);
    const char16_t* out = u"untouched";
    EXPECT_EQ(client->SendRequestWithoutBody(u"GET", Url().c_str(), &out), row.status);
    if (row.text == nullptr) {
      EXPECT_EQ(out, nullptr);
    } else {
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(std::u16string(out), row.text);
    }
  }
}

TEST_F(BodyTextOverHttp, RequestBodiesGoOutInTheirCharset) {
  const RequestRow rows[] = {
      {"a quoted charset among other parameters", u"text/plain; charset=\"utf-8\"; format=flowed",
       u"caf\u00e9", "caf\xC3\xA9", kStatusSuccess},
      {"a quoted charset other than UTF-8", u"text/plain; charset=\"iso-8859-1\"", u"caf\u00e9",
       "caf\xE9", kStatusSuccess},
      {"an empty charset names none: UTF-8", u"text/plain; charset=", u"caf\u00e9", "caf\xC3\xA9",
       kStatusSuccess},
      {"an unknown charset, quoted", u"text/plain; charset=\"x-no-such-charset\"", u"caf\u00e9",
       std::nullopt, kStatusInvalidCharset},
      {"a lone surrogate is skipped and the body sent", u"text/plain; charset=utf-8",
       u"a\xD800"
       u"b",
       "ab", kStatusSuccess},
      {"UTF-16 goes out big-endian after a mark", u"text/plain; charset=UTF-16", u"hi",
       std::string("\xFE\xFF\0h\0i", 6), kStatusSuccess},
      {"UCS-2 goes out big-endian", u"text/plain; charset=UCS-2", u"hi", std::string("\0h\0i", 4),
       kStatusSuccess},
      {"kanji that Latin-1 lacks are left out", u"text/plain; charset=iso-8859-1",
       u"caf\u00e9 \u65e5\u672c!", "caf\xE9 !", kStatusSuccess},
      {"into ISO-2022-JP, shifting around what it lacks", u"text/plain; charset=ISO-2022-JP",
       u"\u65e5\u00e9\u672c", "\x1B$B\x46\x7C\x4B\x5C\x1B(B", kStatusSuccess},
  };
  for (const RequestRow& row : rows) {
    SCOPED_TRACE(row.what);
    if (std::u16string_view(row.contentType).ends_with(u"charset=ISO-2022-JP") &&
        !test::SystemHasCharset("ISO-2022-JP")) {
      std::cout << "left out, a charset this system lacks: " << row.what << "\n";
      continue;
    }
    ASSERT_EQ(client->SetRequestHeader(WideString(u"Content-Type"), WideString(row.contentType), 1),
              kStatusSuccess);
    const size_t before = server.requestCount();
    const char16_t* out = nullptr;
    EXPECT_EQ(client->SendRequestWithBody(u"POST", Url().c_str(), row.body, &out), row.status);
    if (row.bytes) {
      ASSERT_EQ(server.requestCount(), before + 1);
      EXPECT_EQ(server.last().body, *row.bytes);
    } else {
      EXPECT_EQ(server.requestCount(), before);
    }
  }
}

}  // namespace
}  // namespace RESTClient
