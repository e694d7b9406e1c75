// gzip-coded answers: standard gzip of exactly the plain body, coded once,
// for the clients that take it and no others.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "InProcessServer.h"

namespace RESTClient::sampleserver::test {
namespace {

// One gzip member, checked by zlib (header, CRC-32 and length), and
// nothing after it; nothing when the bytes are no such member.
std::optional<std::string> Gunzip(const std::string& bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  int result = Z_OK;
  while (result == Z_OK) {
    char chunk[4096];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
  }
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return out;
}

TEST(GzipResponse, IsStandardGzipOfThePlainBody) {
  const InProcessServer server;
  const Fetched plain = server.get("/items");
  ASSERT_EQ(plain.status, 200);
  ASSERT_TRUE(ParsedJson(plain.body).is_array());

  const Fetched coded = server.get("/items", {{"Accept-Encoding", "gzip"}});
  ASSERT_EQ(coded.status, 200);
  EXPECT_EQ(coded.header("Content-Encoding"), "gzip");
  EXPECT_EQ(coded.headerCount("Content-Encoding"), 1u);
  EXPECT_EQ(coded.header("Vary"), "Accept-Encoding");
  EXPECT_EQ(coded.header("Content-Type"), plain.header("Content-Type"));
  EXPECT_EQ(coded.header("Content-Length"), std::to_string(coded.body.size()));
  ASSERT_GE(coded.body.size(), 18u);
  EXPECT_EQ(coded.body.substr(0, 3), "\x1F\x8B\x08");  // gzip magic, deflate
  // Decoded once it is the JSON itself, not gzip again.
  EXPECT_EQ(Gunzip(coded.body), plain.body);
}

TEST(GzipResponse, OnlyForClientsThatTakeIt) {
  const InProcessServer server;
  struct Case {
    std::string method;
    std::string path;
    std::string acceptEncoding;  // empty: no header
    bool gzip;
  };
  const Case cases[] = {
      {"GET", "/items", "", false},
      {"GET", "/items", "identity", false},
      {"GET", "/items", "gzip;q=0", false},
      {"GET", "/items", "gzip;q=0, deflate", false},
      {"GET", "/items", "br", false},  // the HTTP library must not code it
      {"GET", "/items", "deflate, br", false},
      {"GET", "/items", "br, gzip;q=0.5", true},
      {"GET", "/items", "*", true},
      {"GET", "/items/3?charset=ISO-8859-1", "gzip", true},
      {"GET", "/items/99", "gzip", true},  // an error's JSON too
      {"GET", "/stats", "x-gzip", true},
      {"GET", "/protected/items", "gzip", true},
      {"POST", "/oauth/token", "gzip", true},
      {"DELETE", "/items/4", "gzip", false},  // 204: nothing to code
  };
  for (const Case& c : cases) {
    std::vector<HeaderField> headers;
    if (!c.acceptEncoding.empty()) headers.push_back({"Accept-Encoding", c.acceptEncoding});
    // POST with an empty body: without Content-Length the server waits for one.
    const std::optional<std::string> body =
        c.method == "POST" ? std::optional<std::string>("") : std::nullopt;
    const Fetched answer = Send({c.method, server.url(c.path), headers, body});
    const std::string shown = c.method + " " + c.path + " / " + c.acceptEncoding;
    EXPECT_EQ(answer.header("Content-Encoding").has_value(), c.gzip) << shown;
    EXPECT_EQ(answer.header("Vary").has_value(), !answer.body.empty()) << shown;
    const std::optional<std::string> decoded = c.gzip ? Gunzip(answer.body) : answer.body;
    ASSERT_TRUE(decoded) << shown;
    if (c.method == "DELETE") {
      EXPECT_EQ(answer.status, 204) << shown;
      EXPECT_EQ(answer.body, "") << shown;
      continue;
    }
    EXPECT_FALSE(ParsedJson(*decoded).is_discarded()) << shown << "\n" << *decoded;
    // The counters move with every request; everything else answers the same.
    if (c.path != "/stats") {
      EXPECT_EQ(*decoded, Send({c.method, server.url(c.path), {}, body}).body) << shown;
    }
  }
}

TEST(GzipResponse, CodesTextEchoAndStatusAnswersToo) {
  const InProcessServer server;
  const HeaderField gzip{"Accept-Encoding", "gzip"};
  const Fetched hello = server.get("/hello?charset=UTF-16", {gzip});
  EXPECT_EQ(hello.header("Content-Encoding"), "gzip");
  EXPECT_EQ(hello.header("Content-Type"), "text/plain; charset=UTF-16");
  EXPECT_EQ(Gunzip(hello.body), server.get("/hello?charset=UTF-16").body);

  const Fetched status = server.get("/status/503", {gzip});
  EXPECT_EQ(status.status, 503);
  EXPECT_EQ(status.header("Content-Encoding"), "gzip");
  EXPECT_EQ(Gunzip(status.body), server.get("/status/503").body);
  EXPECT_FALSE(server.get("/status/204", {gzip}).header("Content-Encoding"));

  // The echo shows the request's own Accept-Encoding, so it differs from a plain one.
  const Fetched echo = server.send("POST", "/echo", "abc", {gzip});
  EXPECT_EQ(echo.header("Content-Encoding"), "gzip");
  const std::optional<std::string> decoded = Gunzip(echo.body);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(ParsedJson(*decoded).value("body_text", ""), "abc") << *decoded;
}

TEST(GzipResponse, HeadAnnouncesTheCodingWithoutABody) {
  const InProcessServer server;
  const Fetched head = Send({"HEAD", server.url("/items"), {{"Accept-Encoding", "gzip"}}, {}});
  const Fetched get = server.get("/items", {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(head.header("Content-Encoding"), "gzip");
  EXPECT_EQ(head.header("Content-Length"), std::to_string(get.body.size()));
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
