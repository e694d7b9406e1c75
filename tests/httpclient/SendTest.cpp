// Sends: methods, bodies in bytes and in the four text encodings, URLs,
// connection reuse.
#include <atomic>
#include <thread>

#include "TransportFixture.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::test {
namespace {

// A text and the exact body it must become. The bytes are a std::string because UTF-16 bodies
// contain zero bytes, at which a plain C string would end.
struct TextCase {
  const char* what;
  const char16_t* text;
  int32_t encoding;
  std::string bytes;
};

// The euro sign U+20AC shows the differences: 80 in ANSI, AC 20 in UTF-16LE, 20 AC in UTF-16BE, E2
// 82 AC in UTF-8. U+1F600 is the pair D83D DE00, which UTF-8 must join into one sequence of 4
// bytes, not encode as two halves. No encoding puts a byte order mark in front.
TEST_F(TransportTest, SendTextEncodesInEachEncoding) {
  // This process never calls setlocale: the ANSI code page is Windows-1252
  // (Wine's is too). What 1252 lacks is '?' on Linux; the system's own
  // conversion best-fits it (Omega as O).
  const TextCase cases[] = {
      {"ANSI", u"A\u00e9\u20ac", EncodingAnsi, Bytes({'A', 0xE9, 0x80})},
      {"ANSI, not in 1252", u"\u03a9x", EncodingAnsi, kOnWinHttp ? "Ox" : "?x"},
      {"UTF-16LE", u"A\u00e9\u20ac", EncodingUtf16Le, Bytes({'A', 0, 0xE9, 0, 0xAC, 0x20})},
      {"UTF-8", u"A\u00e9\u20ac", EncodingUtf8, Bytes({'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC})},
      {"UTF-16BE", u"A\u00e9\u20ac", EncodingUtf16Be, Bytes({0, 'A', 0, 0xE9, 0x20, 0xAC})},
      {"UTF-8 pair", u"\U0001F600", EncodingUtf8, Bytes({0xF0, 0x9F, 0x98, 0x80})},
      {"UTF-16LE pair", u"\U0001F600", EncodingUtf16Le, Bytes({0x3D, 0xD8, 0x00, 0xDE})},
      {"UTF-16BE pair", u"\U0001F600", EncodingUtf16Be, Bytes({0xD8, 0x3D, 0xDE, 0x00})},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(SendTextTo("/text", u"POST", c.text, c.encoding), 1);
    const RecordedRequest request = server.last();
    EXPECT_EQ(request.body, c.bytes);
    // The length counts encoded bytes, not characters: the three characters of the first text make
    // 3 bytes in ANSI and 6 in UTF-8.
    EXPECT_EQ(request.header("Content-Length"), std::to_string(c.bytes.size()));
    // The type is left to the caller. libcurl adds a form type to a POST by default, and that must
    // not reach the server.
    EXPECT_EQ(request.header("Content-Type"), std::nullopt);
  }
}

TEST_F(TransportTest, SendTextWithNullOrEmptyTextSendsAnEmptyBody) {
  // Relies on the encoding constants being consecutive, from EncodingAnsi up to EncodingUtf16Be.
  for (int32_t encoding = EncodingAnsi; encoding <= EncodingUtf16Be; ++encoding) {
    SCOPED_TRACE(encoding);
    ASSERT_EQ(SendTextTo("/null", u"POST", nullptr, encoding), 1);
    EXPECT_EQ(server.last().body, "");
    EXPECT_EQ(server.last().header("Content-Length"), "0");
    ASSERT_EQ(SendTextTo("/empty", u"PUT", u"", encoding), 1);
    EXPECT_EQ(server.last().body, "");
    EXPECT_EQ(server.last().header("Content-Length"), "0");
  }
}

TEST_F(TransportTest, SendTextRefusesUnknownEncodings) {
  // 65001 is the Windows code page number of UTF-8; code page numbers are not accepted in place of
  // the encoding constants.
  for (int32_t encoding : {-1, 4, 65001}) {
    EXPECT_EQ(SendTextTo("/x", u"POST", u"x", encoding), kTransportInvalidArgument) << encoding;
  }
  // The arguments are checked before anything goes out, so the server has seen no request.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TransportTest, SendBytesSendsExactlyTheBytes) {
  std::string every;
  for (int value = 0; value < 256; ++value) every.push_back(static_cast<char>(value));
  // The length is given because the constructor would otherwise stop at the first zero byte. With
  // these 7 bytes the body is 263 long and has zeros at its start, inside and at its end.
  every += std::string("\0\0tail\0", 7);
  ASSERT_EQ(SendBytesTo("/bytes", u"POST", every), 1);
  EXPECT_EQ(server.last().body, every);
  EXPECT_EQ(server.last().header("Content-Length"), std::to_string(every.size()));
}

TEST_F(TransportTest, EmptyBodies) {
  // An empty body is "Content-Length: 0" except for GET and HEAD.
  ASSERT_EQ(client->SendBytes(u"POST", Widen(server.url("/p")).c_str(), nullptr, 0), 1);
  EXPECT_EQ(server.last().method, "POST");
  EXPECT_EQ(server.last().header("Content-Length"), "0");
  EXPECT_EQ(server.last().body, "");

  // The count decides, not the pointer: with a count of 0 the byte behind a valid pointer is not
  // sent.
  const uint8_t byte = 'x';
  ASSERT_EQ(client->SendBytes(u"PUT", Widen(server.url("/p")).c_str(), &byte, 0), 1);
  EXPECT_EQ(server.last().method, "PUT");
  EXPECT_EQ(server.last().header("Content-Length"), "0");

  ASSERT_EQ(client->SendBytes(u"GET", Widen(server.url("/g")).c_str(), nullptr, 0), 1);
  EXPECT_EQ(server.last().method, "GET");
  EXPECT_EQ(server.last().header("Content-Length"), std::nullopt);

  // A null pointer is accepted only with a count of 0; here it would promise 3 bytes that do not
  // exist.
  EXPECT_EQ(client->SendBytes(u"POST", Widen(server.url("/p")).c_str(), nullptr, 3),
            kTransportInvalidArgument);
}

// A method sent without a body, and whether the request must say so with "Content-Length: 0".
// POST, PUT and PATCH do; the others leave the header out.
struct NoBodyCase {
  const char16_t* method;
  const char* wire;
  bool contentLengthZero;
};

TEST_F(TransportTest, SendNoBodyWithAnyMethod) {
  const NoBodyCase cases[] = {
      {u"GET", "GET", false},         {u"DELETE", "DELETE", false},
      {u"OPTIONS", "OPTIONS", false}, {u"PURGE", "PURGE", false},
      {u"POST", "POST", true},        {u"PUT", "PUT", true},
      {u"PATCH", "PATCH", true},      {u"HEAD", "HEAD", false},
      {u"GET", "GET", false},  // back to a plain GET after HEAD
  };
  for (const NoBodyCase& c : cases) {
    SCOPED_TRACE(c.wire);
    server.enqueue(ScriptedResponse::Text(200, "body"));
    ASSERT_EQ(Get("/m", c.method), 1);
    const RecordedRequest request = server.last();
    EXPECT_EQ(request.method, c.wire);
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.header("Content-Length"),
              c.contentLengthZero ? std::optional<std::string>("0") : std::nullopt);
    EXPECT_EQ(request.header("Content-Type"), std::nullopt);
    EXPECT_EQ(client->GetStatusCode(), 200);
    // The answer to HEAD announces 4 bytes but brings none. The std::string makes this a
    // comparison of text; two char pointers would be compared by address.
    EXPECT_EQ(ResponseBody(), c.wire == std::string("HEAD") ? "" : "body");
  }
}

struct BodyCase {
  const char16_t* method;
  const char* wire;
};

// All sends go through one client, so a method or body set for one request must not leak into the
// next. That is why GET with a body stands between other methods and POST comes both first and
// last.
TEST_F(TransportTest, SendBytesWithAnyMethod) {
  const BodyCase cases[] = {
      {u"POST", "POST"},   {u"PUT", "PUT"}, {u"PATCH", "PATCH"},   {u"DELETE", "DELETE"},
      {u"PURGE", "PURGE"}, {u"GET", "GET"}, {u"REPORT", "REPORT"}, {u"POST", "POST"},
  };
  int n = 0;
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.wire);
    // The counter makes each body unique: the two POST bodies end in 1 and 8, so a body left from
    // the earlier send would be noticed.
    const std::string body = std::string("body of ") + c.wire + " " + std::to_string(++n);
    ASSERT_EQ(SendBytesTo("/m", c.method, body), 1);
    const RecordedRequest request = server.last();
    EXPECT_EQ(request.method, c.wire);
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.header("Content-Length"), std::to_string(body.size()));
  }
}

TEST_F(TransportTest, HeadRefusesABody) {
  EXPECT_EQ(SendBytesTo("/h", u"HEAD", "x"), kTransportInvalidArgument);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TransportTest, MethodsThatAreNoTokensAreRefused) {
  // A method has to be an HTTP token, which rules out spaces, line breaks, slashes and letters
  // beyond ASCII. A line break would end the request line early and turn the rest into a header.
  const char16_t* const methods[] = {u"", u"GE T", u"GET\r\nX: y", u"G\u00c9T", u"GET/", nullptr};
  for (const char16_t* method : methods) {
    EXPECT_EQ(Get("/x", method), kTransportInvalidArgument);
    EXPECT_EQ(SendBytesTo("/x", method, "b"), kTransportInvalidArgument);
    EXPECT_EQ(SendTextTo("/x", method, u"t", EncodingUtf8), kTransportInvalidArgument);
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TransportTest, UrlsThatCannotBeSentAreRefused) {
  const std::u16string base = Widen(server.url("/"));
  // Three kinds: text that is no URL, such as an unclosed IPv6 bracket; raw spaces, tabs and line
  // breaks, which are refused and not percent-encoded; and schemes other than http and https.
  const std::u16string urls[] = {
      u"",
      u"not a url",
      base + u"a b",
      base + u"a\r\nX-Injected: 1",
      base + u"a\tb",
      u"ftp://127.0.0.1/file",
      u"file:///etc/passwd",
      u"http://[::1/",
      u"gopher://127.0.0.1/",
  };
  for (const std::u16string& url : urls) {
    SCOPED_TRACE(::testing::PrintToString(url));
    EXPECT_EQ(client->SendNoBody(u"GET", url.c_str()), kTransportBadUrl);
    EXPECT_EQ(client->GetStatusCode(), 0);
  }
  // Null is a wrong argument, while the empty text above is a bad URL, so the two give different
  // codes.
  EXPECT_EQ(client->SendNoBody(u"GET", nullptr), kTransportInvalidArgument);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TransportTest, UrlPathAndQueryReachTheServer) {
  // An escape that is already there stays as it is: %20 must not become %2520.
  ASSERT_EQ(Get("/a/b?x=1&y=%20"), 1);
  EXPECT_EQ(server.last().target, "/a/b?x=1&y=%20");
  // Characters beyond ASCII are percent-encoded as UTF-8.
  ASSERT_EQ(client->SendNoBody(u"GET", (Widen(server.url("/caf")) + u"\u00e9?q=\u20ac").c_str()),
            1);
  EXPECT_EQ(server.last().target, "/caf%C3%A9?q=%E2%82%AC");
}

TEST_F(TransportTest, KeepAliveReusesOneConnection) {
  ASSERT_EQ(Get("/one"), 1);
  ASSERT_EQ(SendBytesTo("/two", u"POST", "2"), 1);
  ASSERT_EQ(SendTextTo("/three", u"PUT", u"3", EncodingUtf8), 1);
  ASSERT_EQ(Get("/four", u"HEAD"), 1);
  ASSERT_EQ(Get("/five"), 1);
  // The HEAD in the middle is the delicate step: reading too much or too little after it would
  // cost the connection.
  EXPECT_EQ(server.connectionsAccepted(), 1u);
  for (const RecordedRequest& request : server.requests()) {
    EXPECT_EQ(request.connection, 1u) << request.target;
  }
  EXPECT_EQ(server.requestCount(), 5u);
}

TEST(TransportThreads, ObjectsOnSeveralThreadsAtOnce) {
  // Creation (libcurl's global set-up once) and sends on eight threads.
  LoopbackServer server;
  // The answer depends on the request alone. Queued answers would go to whichever thread asked
  // first, and no thread could tell whether it got its own.
  server.setHandler([](const RecordedRequest& request) {
    return ScriptedResponse::Text(200, "echo " + request.target);
  });
  CreateHttpClientFunction factory = TransportFactory();
  ASSERT_NE(factory, nullptr);
  constexpr int kThreads = 8;
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied because the loop changes it while threads run. The rest is
    // shared by reference and outlives the threads, as they are joined below.
    threads.emplace_back([&, t] {
      IHttpClient* client = factory();
      if (client == nullptr) return;
      bool ok = true;
      for (int i = 0; i < 5; ++i) {
        const std::string path = "/t" + std::to_string(t) + "/" + std::to_string(i);
        // After the first failure nothing more is sent or read on this thread, so bytes is never
        // used when the call that fills it failed.
        ok = ok && client->SendNoBody(u"GET", Widen(server.url(path)).c_str()) == 1;
        const uint8_t* bytes = nullptr;
        uint32_t count = 0;
        ok = ok && client->GetResponseBytes(&bytes, &count) == 1 &&
             std::string(reinterpret_cast<const char*>(bytes), count) == "echo " + path;
      }
      // Each thread destroys the client it created, whether its sends succeeded or not.
      client->DestroyClient();
      if (ok) ++good;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(good.load(), kThreads);
  EXPECT_EQ(server.requestCount(), static_cast<size_t>(kThreads * 5));
  // Each client keeps one connection for its 5 sends and shares it with no other: 40 requests over
  // 8 connections.
  EXPECT_EQ(server.connectionsAccepted(), static_cast<uint32_t>(kThreads));
}

TEST_F(TransportTest, ANewConnectionWhenTheServerClosed) {
  ScriptedResponse closing = ScriptedResponse::Text(200, "bye");
  closing.headers.push_back({"Connection", "close"});
  // The server really closes after the answer, as its header says. The next send must open a
  // second connection by itself and succeed, without the caller seeing an error.
  closing.closeAfterAnswer = true;
  server.enqueue(closing);
  ASSERT_EQ(Get("/one"), 1);
  EXPECT_EQ(ResponseBody(), "bye");
  ASSERT_EQ(Get("/two"), 1);
  EXPECT_EQ(server.connectionsAccepted(), 2u);
}

}  // namespace
}  // namespace RESTClient::test
