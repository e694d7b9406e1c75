// The host in C (CHost.c) declares the SDK's string and the client's table
// from the documentation alone: its declarations agree with the SDK's, and
// the built program drives the real module and transport against a loopback
// server, every string crossing in the documented layout.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "CHostAbi.h"
#include "restclient/IRestClient.h"
#include "restclient/WideString.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/SentHeaderLines.h"
#include "support/SlotTable.h"

namespace RESTClient::test {
namespace {

static_assert(sizeof(RcWideString) == sizeof(WideString));
static_assert(alignof(RcWideString) == alignof(WideString));
static_assert(offsetof(RcWideString, data) == WideStringLayout::kDataOffset);
static_assert(offsetof(RcWideString, length) == WideStringLayout::kLengthOffset);
static_assert(offsetof(RcWideString, capacity) == WideStringLayout::kCapacityOffset);

// The fields as the C host reads them, from strings that C++ made.
TEST(CHostDeclarations, ReadTheFieldsOfTheSdksStrings) {
  const WideString texts[] = {WideString(u"Accept"), WideString(), WideString(u"a\0b", 3)};
  for (const WideString& text : texts) {
    RcWideString seen;
    std::memcpy(&seen, &text, sizeof seen);
    EXPECT_EQ(seen.data, text.data());
    EXPECT_EQ(seen.length, text.size());
    EXPECT_EQ(seen.capacity, text.capacity());
    EXPECT_EQ(seen.data[seen.length], u'\0');
  }
}

TEST(CHostDeclarations, SlotsAreTheClientsOperations) {
  ExpectSlots({
      {"ClearRequestHeaders", SlotIndex(&IRestClient::ClearRequestHeaders),
       kRcSlotClearRequestHeaders},
      {"SetRequestHeader", SlotIndex(&IRestClient::SetRequestHeader), kRcSlotSetRequestHeader},
      {"GetRequestHeader", SlotIndex(&IRestClient::GetRequestHeader), kRcSlotGetRequestHeader},
      {"SetRequestHeaders", SlotIndex(&IRestClient::SetRequestHeaders), kRcSlotSetRequestHeaders},
      {"GetRequestHeaders", SlotIndex(&IRestClient::GetRequestHeaders), kRcSlotGetRequestHeaders},
      {"SendRequestWithBody", SlotIndex(&IRestClient::SendRequestWithBody),
       kRcSlotSendRequestWithBody},
      {"SendRequestWithoutBody", SlotIndex(&IRestClient::SendRequestWithoutBody),
       kRcSlotSendRequestWithoutBody},
      {"GetResponseHeader", SlotIndex(&IRestClient::GetResponseHeader), kRcSlotGetResponseHeader},
      {"GetResponseHeaders", SlotIndex(&IRestClient::GetResponseHeaders),
       kRcSlotGetResponseHeaders},
      {"GetResponseStatusCode", SlotIndex(&IRestClient::GetResponseStatusCode),
       kRcSlotGetResponseStatusCode},
      {"GetResponseStatusText", SlotIndex(&IRestClient::GetResponseStatusText),
       kRcSlotGetResponseStatusText},
      {"GetResponseText", SlotIndex(&IRestClient::GetResponseText), kRcSlotGetResponseText},
      {"Destroy", SlotIndex(&IRestClient::Destroy), kRcSlotDestroy},
  });
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<HeaderField> HostHeaders(const RecordedRequest& request) {
  return LinesBesidesTheTransports(request);
}

TEST(CHost, DrivesTheModuleThroughItsTable) {
  LoopbackServer server;
  ScriptedResponse posted =
      ScriptedResponse::Text(201, "pong \xC3\xA9", "text/plain; charset=utf-8");
  posted.reason = "Created";
  posted.headers.push_back({"X-Answer", "posted"});
  server.enqueue(posted);
  ScriptedResponse got = ScriptedResponse::Text(200, "Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x91\x8B");
  got.headers.push_back({"X-Answer", "got"});
  server.enqueue(got);

  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  const ProgramResult run = RunProgram(C_HOST_PROGRAM, {MODULE_PATH, base});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");

  const std::vector<std::string> expected = {
      // Headers from a literal that owns nothing and from blocks of the
      // shared runtime; a name whose length covers a NUL is refused.
      "set X-Borrowed: 1",
      "set X-Owned: 1",
      "set X-Cut\\u0000Off: -1",
      "get x-borrowed: a literal, not copied",
      "get (empty name): ",
      "request headers: X-Borrowed: a literal, not copied\\r\\nX-Owned: a block of the shared "
      "runtime",
      // The first exchange, its text decoded from UTF-8.
      "POST: 1",
      "POST text: pong \\u00e9",
      "status: 201",
      "status text: Created",
      "header x-answer: posted",
      "header X-Missing: ",
      "response headers: Content-Type: text/plain; charset=utf-8\\r\\nX-Answer: "
      "posted\\r\\nContent-Length: 7",
      // A header block in place of the cleared headers, and a GET.
      "clear: 1",
      "set block: 1",
      "request headers: Accept: text/plain\\r\\nX-Block: 2",
      "GET: 1",
      "GET text: 1",
      "GET text: Gr\\u00fc\\u00dfe \\ud83d\\udc4b",
      "status: 200",
      "status text: OK",
      "header x-answer: got",
      "header X-Missing: ",
      "response headers: Content-Type: text/plain\\r\\nX-Answer: got\\r\\nContent-Length: 12",
  };
  EXPECT_EQ(Lines(run.out), expected);

  // What went out is what the C host's strings held.
  const std::vector<RecordedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/c-host/post");
  const std::vector<HeaderField> firstHeaders = {
      {"Accept", "*/*"},  // the transport's, while the host sets none
      {"X-Borrowed", "a literal, not copied"},
      {"X-Owned", "a block of the shared runtime"},
      {"Content-Length", "14"},
  };
  EXPECT_EQ(HostHeaders(requests[0]), firstHeaders);
  EXPECT_EQ(requests[0].body, "ping from C \xC3\xA9");
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].target, "/c-host/get");
  const std::vector<HeaderField> secondHeaders = {{"Accept", "text/plain"}, {"X-Block", "2"}};
  EXPECT_EQ(HostHeaders(requests[1]), secondHeaders);
  EXPECT_EQ(requests[1].body, "");
}

}  // namespace
}  // namespace RESTClient::test
