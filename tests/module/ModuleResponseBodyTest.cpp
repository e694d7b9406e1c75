// The body of the last response as bytes or text, with a gzip content
// coding undone through a scripted compression component.
#include <string>

#include "ModuleFixture.h"
#include "module/components/IExtractor.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::test {
namespace {

using Events = std::vector<std::string>;

// Drives a client whose transport is scripted, and checks what its response getters and sends make
// of the scripted bytes. A test sets body and coding through Respond, then reads through the
// client; World() scripts the result of decompression and records the events from which the tests
// read order and ownership. Decompressed bytes stay with the client until a later read, a text or
// the client's destruction frees them, so much of the file is about when that happens.
class ResponseBody : public ModuleFixture {
 protected:
  // The base fixture is set up first, and the transport is fetched only once the client exists.
  // The decompression result is put back to 1 because a test here leaves it at -203.
  void SetUp() override {
    ModuleFixture::SetUp();
    client = NewClient();
    transport = &Transport();
    World().decompressResult = 1;
    World().decompressMethods.clear();
  }
  // The null check serves the test that destroys its client itself. The client goes before the
  // base fixture is torn down.
  void TearDown() override {
    if (client != nullptr) client->Destroy();
    ModuleFixture::TearDown();
  }

  // Replaces the body and all response headers, so a test that wants a Content-Type must add it
  // after this call. Null leaves Content-Encoding out, while an empty string sends the header with
  // an empty value.
  void Respond(std::string body, const char16_t* contentEncoding) {
    transport->responseBody = std::move(body);
    transport->responseHeaders.clear();
    if (contentEncoding != nullptr) {
      transport->responseHeaders[u"Content-Encoding"] = contentEncoding;
    }
  }
  std::string Body(int32_t expectedStatus = 1) {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(client->GetResponseBody(&bytes, &length), expectedStatus);
    return bytes == nullptr ? std::string("<none>")
                            : std::string(reinterpret_cast<const char*>(bytes), length);
  }

  IRestClient* client = nullptr;
  FakeTransport* transport = nullptr;
};

// The coding is compared without regard to case and with blanks around it dropped, but a tab is
// not dropped: "  gzip " is undone and "\tgzip" is not. A list such as "gzip, deflate" matches
// nothing, and its bytes are handed out as they came, with success.
TEST_F(ResponseBody, OnlyGzipIsUndone) {
  struct Case {
    const char16_t* contentEncoding;
    std::string body;
  };
  const Case cases[] = {
      {u"gzip", "unzipped:z"},
      {u"GZIP", "unzipped:z"},
      {u"  gzip ", "unzipped:z"},
      {u"\tgzip", "z"},
      {u"gzip, deflate", "z"},
      {u"deflate", "z"},
      {u"br", "z"},
      {u"identity", "z"},
      {u"IDENTITY", "z"},
      {u"", "z"},
      {u"   ", "z"},
      {nullptr, "z"},
  };
  for (const auto& c : cases) {
    Respond("z", c.contentEncoding);
    EXPECT_EQ(Body(), c.body) << (c.contentEncoding ? "coded" : "no Content-Encoding");
  }
  for (int32_t method : World().decompressMethods) EXPECT_EQ(method, kExtractorGzip);
}

// With no bytes the coding is ignored: the read succeeds, a send gives no text, and no extractor
// is even created, which the empty event list shows.
TEST_F(ResponseBody, AnEmptyGzipBodyHasNothingToUndo) {
  Respond("", u"gzip");
  World().events.clear();
  EXPECT_EQ(Body(), "");
  // Starts non-null so that the check below proves the send wrote the null itself.
  const char16_t* out = u"untouched";
  EXPECT_EQ(client->SendRequestWithoutBody(u"HEAD", u"http://h/", &out), 1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(World().events, Events{});
}

// A body that is null and one the extractor rejects end in the same status, for bytes and for both
// ways of getting text.
TEST_F(ResponseBody, GzipWithoutBytesOrThatCannotBeUndoneFails) {
  Respond("z", u"gzip");
  transport->nullResponseBody = true;
  EXPECT_EQ(Body(kStatusDecompressionFailed), "<none>");
  transport->nullResponseBody = false;
  // The extractor's own code does not reach the caller: -203 here and -205 in the tests of sends
  // both come back as kStatusDecompressionFailed.
  World().decompressResult = -203;
  EXPECT_EQ(Body(kStatusDecompressionFailed), "<none>");
  const char16_t* text = nullptr;
  EXPECT_EQ(client->GetResponseText(&text), kStatusDecompressionFailed);
  EXPECT_EQ(client->GetResponseTextAs(&text, 2), kStatusDecompressionFailed);
  EXPECT_EQ(text, nullptr);
  // Without a coding the same transport answers plainly.
  Respond("z", nullptr);
  // The extractor is still scripted to fail at this point, so success shows that a body without a
  // coding does not go through it.
  EXPECT_EQ(Body(), "z");
}

TEST_F(ResponseBody, ARefusedCompressionComponentIsAskedAgain) {
  // The component is loaded once per process, so after an earlier load the refusal below would
  // have nothing to act on.
  if (platform::GetRegisteredModuleStats(u"tqcompression190.dll").loads != 0) {
    GTEST_SKIP() << "needs a process of its own (run it through ctest or with --gtest_filter)";
  }
  ShrRefuseModule(u"tqcompression190.dll");
  Respond("z", u"gzip");
  // Counted before the reads: two failed reads must add exactly two checks, which means a refusal
  // is not remembered.
  const uint64_t asked = ShrModuleCheckCount();
  EXPECT_EQ(Body(kStatusDecompressionFailed), "<none>");
  EXPECT_EQ(Body(kStatusDecompressionFailed), "<none>");
  EXPECT_EQ(ShrModuleCheckCount(), asked + 2);
  Respond("z", nullptr);
  EXPECT_EQ(Body(), "z") << "bodies without a coding are unaffected";
  // The same client succeeds once the refusal is lifted, so its earlier failures leave nothing
  // behind that blocks it.
  ShrAllowAllModules();
  Respond("z", u"gzip");
  EXPECT_EQ(Body(), "unzipped:z");
}

// Nothing is cached between reads: the second one frees the first output and decompresses again
// with the same extractor. A pointer from an earlier GetResponseBody is therefore dead after the
// next call.
TEST_F(ResponseBody, EachReadDecompressesAfterFreeingTheLastOutput) {
  Respond("z", u"gzip");
  World().events.clear();
  EXPECT_EQ(Body(), "unzipped:z");
  EXPECT_EQ(Body(), "unzipped:z");
  // The component itself is loaded once per process, by whichever client
  // needs it first.
  std::erase(World().events, "compression.load");
  EXPECT_EQ(World().events, (Events{"extractor.create", "extractor.decompress", "extractor.free",
                                    "extractor.decompress"}));
  // Destruction frees the held output before the extractor goes; the
  // data-bound object component was never loaded.
  client->Destroy();
  // Keeps TearDown from destroying the client a second time.
  client = nullptr;
  EXPECT_EQ(World().events, (Events{"extractor.create", "extractor.decompress", "extractor.free",
                                    "extractor.decompress", "transport.destroy", "extractor.free",
                                    "extractor.release"}));
}

// These getters do not consult Content-Type. Every row declares ISO-8859-1, under which the byte
// E9 would be U+00E9, yet detection reads it as broken UTF-8 and gives U+FFFD.
TEST_F(ResponseBody, TextWithAGivenOrDetectedEncoding) {
  struct Case {
    const char* what;
    std::string body;
    int32_t encoding;  // -100: detection
    int32_t status;
    std::u16string text;
  };
  // Bodies with zero bytes need the explicit length, or the string would end at the first zero.
  // With encoding 0 a leading question mark turns into U+FEFF, so "?abc" becomes U+FEFF and "abc".
  // In encoding 3 the bytes 00 68 00 69 give "hi".
  const Case cases[] = {
      {"detected UTF-16LE keeps its mark", std::string("\xFF\xFEh\0", 4), -100, 1, u"\uFEFFh"},
      {"no signature: UTF-8, whatever Content-Type says", "caf\xE9", -100, 1, u"caf\uFFFD"},
      {"ANSI with a leading question mark", "?abc", 0, 1, u"\uFEFFabc"},
      {"UTF-16BE", std::string("\0h\0i", 4), 3, 1, u"hi"},
      {"encoding 7", "abc", 7, kStatusFailed, u""},
      {"empty body", "", 2, kStatusFailed, u""},
  };
  for (const auto& c : cases) {
    Respond(c.body, nullptr);
    transport->responseHeaders[u"Content-Type"] = u"text/plain; charset=ISO-8859-1";
    const char16_t* text = nullptr;
    const int32_t status = c.encoding == -100 ? client->GetResponseText(&text)
                                              : client->GetResponseTextAs(&text, c.encoding);
    EXPECT_EQ(status, c.status) << c.what;
    // A null text counts as empty here, which is why the failing rows expect an empty string.
    EXPECT_EQ(text == nullptr ? std::u16string() : std::u16string(text), c.text) << c.what;
  }
}

// A decoding releases the previous text before it starts; when it then
// fails, the host's pointer must not still point at the released text.
TEST_F(ResponseBody, AFailedDecodingLeavesNoPointerToTheReleasedText) {
  struct Case {
    const char* what;
    std::string body;
    int32_t encoding;  // -100: detection
  };
  const Case cases[] = {
      {"encoding 7", "abc", 7},
      {"empty body", "", 2},
      {"empty body, detection", "", -100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Respond("first", nullptr);
    const char16_t* text = nullptr;
    // Makes a text first, so that the second call has something to release and the pointer starts
    // out non-null.
    ASSERT_EQ(client->GetResponseTextAs(&text, 2), 1);
    ASSERT_EQ(std::u16string(text), u"first");
    Respond(c.body, nullptr);
    const int32_t status = c.encoding == -100 ? client->GetResponseText(&text)
                                              : client->GetResponseTextAs(&text, c.encoding);
    EXPECT_EQ(status, kStatusFailed);
    EXPECT_EQ(text, nullptr);
  }
}

// Getting text ends with the decompressed bytes freed, whereas GetResponseBody keeps them because
// its caller still points into them.
TEST_F(ResponseBody, TextOfAGzipBodyFreesTheDecompressedBytes) {
  Respond("z", u"gzip");
  World().events.clear();
  const char16_t* text = nullptr;
  ASSERT_EQ(client->GetResponseTextAs(&text, 2), 1);
  EXPECT_EQ(std::u16string(text), u"unzipped:z");
  EXPECT_EQ(World().events.back(), "extractor.free");
}

// A send keeps its text, not the decompressed bytes it was made of; the
// bytes that GetResponseBody hands out afterwards are the same.
TEST_F(ResponseBody, ASendFreesTheDecompressedBytesOnceItsTextIsMade) {
  Respond("z", u"gzip");
  World().events.clear();
  const char16_t* text = nullptr;
  ASSERT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &text), 1);
  EXPECT_EQ(std::u16string(text), u"unzipped:z");
  // Whether the load shows up depends on whether an earlier test in the process already caused it.
  std::erase(World().events, "compression.load");
  EXPECT_EQ(World().events, (Events{"extractor.create", "extractor.decompress", "extractor.free"}));
  // The send has freed its bytes, so this read has to decompress the body anew.
  EXPECT_EQ(Body(), "unzipped:z");
  EXPECT_EQ(std::u16string(text), u"unzipped:z") << "the text outlives the bytes";
}

// Without a place for the text a send reports what it would report with
// one, and keeps no text: the previous one is released, none is made.
TEST_F(ResponseBody, ASendWithoutAPlaceForTheTextGivesTheSameStatus) {
  struct Case {
    const char* what;
    std::string body;
    const char16_t* contentType;  // null: none
    int32_t status;
  };
  // Detected and declared encodings differ in strictness. A lone E9 passes under detection, and
  // declared UTF-8 skips invalid bytes as long as something valid remains, but fails on a
  // character cut off at the end: E6 97 is two bytes of three. In big-endian UTF-16 an unpaired
  // high surrogate is an error, while in little-endian one at the end is accepted.
  const Case cases[] = {
      {"detected UTF-8", "caf\xC3\xA9", nullptr, 1},
      {"detected UTF-8, invalid bytes", "caf\xE9", nullptr, 1},
      {"detected UTF-16LE", std::string("\xFF\xFEh\0", 4), nullptr, 1},
      {"detected UTF-16BE, a broken pair", std::string("\xFE\xFF\xD8\x00\x00h", 6), nullptr,
       kStatusConversionFailed},
      {"detected UTF-16BE, a high surrogate at the end", std::string("\xFE\xFF\0h\xD8\x00", 6),
       nullptr, kStatusConversionFailed},
      {"detected UTF-16LE, a high surrogate at the end", std::string("\xFF\xFEh\0\x00\xD8", 6),
       nullptr, 1},
      {"declared UTF-8", "caf\xC3\xA9", u"text/plain; charset=utf-8", 1},
      {"declared UTF-8, invalid bytes skipped", "a\xFF", u"text/plain; charset=UTF-8", 1},
      {"declared UTF-8, cut off", "ab\xE6\x97", u"text/plain; charset=utf-8",
       kStatusConversionFailed},
      {"declared UTF-8, nothing valid", "\x80\xFF", u"text/plain; charset=utf-8",
       kStatusConversionFailed},
      {"declared Latin-1", "caf\xE9", u"text/plain; charset=ISO-8859-1", 1},
      {"declared UTF-16, nothing produced", "\xFF\xFE", u"text/plain; charset=UTF-16",
       kStatusConversionFailed},
      {"an unknown charset", "a", u"text/plain; charset=no-such-charset", kStatusInvalidCharset},
      // Names that only begin like UTF-8's: a letter past ASCII, a long one.
      {"utf-8 and a Latin letter", "a", u"text/plain; charset=utf-8\u00E9", kStatusInvalidCharset},
      {"utf-8 and forty letters", "a",
       u"text/plain; charset=utf-8xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", kStatusInvalidCharset},
      {"UTF8 without its hyphen", "a\xFF", u"text/plain; charset=UTF8", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Respond(c.body, nullptr);
    if (c.contentType != nullptr) transport->responseHeaders[u"Content-Type"] = c.contentType;
    const char16_t* text = nullptr;
    EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &text), c.status);
    EXPECT_EQ(text != nullptr, c.status == kStatusSuccess);
    // Taken while the first text is still held. The second send releases that text and makes none,
    // so the count drops by one if there was a text and stays the same if there was not.
    const uint64_t blocks = ShrLiveBlocks();
    EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", nullptr), c.status);
    EXPECT_EQ(ShrLiveBlocks(), blocks - (text != nullptr ? 1 : 0));
  }
}

// A client can be created without a transport; its reads and sends then report kStatusFailed. The
// fixture's transport pointer belongs to the client destroyed here and is not used in this test.
TEST_F(ResponseBody, WithoutTransport) {
  client->Destroy();
  World().transportFactoryReturnsNull = true;
  client = CreateRestClient();
  // The factory is asked during creation, so the flag is put back at once and later clients get a
  // transport again.
  World().transportFactoryReturnsNull = false;
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  const char16_t* text = nullptr;
  EXPECT_EQ(client->GetResponseBody(&bytes, &length), kStatusFailed);
  EXPECT_EQ(client->GetResponseText(&text), kStatusFailed);
  EXPECT_EQ(client->GetResponseTextAs(&text, 2), kStatusFailed);
  EXPECT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &text), kStatusFailed);
  EXPECT_EQ(client->SendRequestWithBody(u"GET", u"http://h/", u"x", &text), kStatusFailed);
}

}  // namespace
}  // namespace RESTClient::test
