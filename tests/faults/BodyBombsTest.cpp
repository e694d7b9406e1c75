// Bodies that ask for a lot of memory, through the real module and
// components: gzip bombs, gzip of gzip, JSON bombs and sparse JSON through a
// retrieval into the data-bound object component, and endless bodies
// against a small response limit. Each row states its failure value and the most resident
// memory it may add (checked in the plain build, see PeakGrowth.h), and
// the same client retrieves or sends fine afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FaultClient.h"
#include "RepeatedGzip.h"
#include "datatable/DataTable.h"
#include "module/components/IHttpClient.h"
#include "restclient/GridletStatus.h"
#include "restclient/GzipOutputLimit.h"
#include "restclient/StatusCodes.h"
#include "restclient/TransportFailure.h"
#include "support/HostileServer.h"
#include "support/LibraryEntry.h"
#include "support/PeakGrowth.h"
#include "support/TransportLibrary.h"
#include "support/WideText.h"

namespace RESTClient::test {
namespace {

// The most decoded output a gzip body may make by default: 256 MiB, well
// below the response limit (1 GiB) times the ratio real JSON reaches.
constexpr size_t kDecodedBound = 256 * kMiB;
// What a row may hold besides: the body as sent and the process's own work.
constexpr size_t kMargin = 64 * kMiB;

std::string GzipAnswer(const std::string& gzip, std::string_view contentType = "text/plain") {
  return AnswerWith("Content-Type: " + std::string(contentType) + "\r\nContent-Encoding: gzip\r\n",
                    gzip);
}

// A JSON array of `count` copies of `row`.
std::string GzipOfRows(std::string_view row, size_t count) {
  std::string piece(row);
  piece += ',';
  return GzipOfRepeated("[", piece, count - 1, std::string(row) + "]");
}

// One row each with a key of its own: rows * keys cells from a few bytes.
std::string SparseRows(size_t count) {
  std::string json = "[";
  for (size_t i = 0; i < count; ++i) json += "{\"k" + std::to_string(i) + "\":1},";
  json.back() = ']';
  return json;
}

// One row with `count` columns.
std::string WideRow(size_t count) {
  std::string json = "[{";
  for (size_t i = 0; i < count; ++i) json += "\"c" + std::to_string(i) + "\":0,";
  json.back() = '}';
  return json + "]";
}

// Gzip bodies through a send: the failure value, the most the send may
// add to resident memory, and the client's gzip output limit (0 leaves the
// default).
struct GzipBomb {
  const char* name;
  std::function<std::string()> gzip;
  int32_t expected;
  size_t peakBound;
  int32_t outputLimitMebibytes = 0;
};

std::ostream& operator<<(std::ostream& out, const GzipBomb& bomb) {
  return out << bomb.name;
}

const GzipBomb kGzipBombs[] = {
    // 972 KB that decodes to 10^9 bytes (1,029:1): stopped by the ratio guard.
    {"AGigabyteOfZeros",
     [] { return GzipOfRepeated({}, std::string(4096, '\0'), 1000000000 / 4096); },
     kStatusGzipExpansionTooLarge, kDecodedBound + kMargin},
    // About 64:1, under the ratio guard: stopped by the default output limit.
    {"PastTheDefaultOutputLimit", [] { return GzipOfSparseNoise(300u << 20, 256); },
     kStatusGzipOutputTooLarge, kDecodedBound + kMargin},
    // The host's own limit, through the transport option of the client.
    {"PastTheHostsOutputLimit", [] { return GzipOfSparseNoise(3u << 20, 16); },
     kStatusGzipOutputTooLarge, 1 * kMiB + kMargin, 1},
};

class GzipBombs : public ::testing::TestWithParam<GzipBomb> {
 protected:
  void SetUp() override { ASSERT_TRUE(client.ready()); }

  HostileServer server;
  FaultClient client;
};

TEST_P(GzipBombs, StopWithinTheirBound) {
  const GzipBomb& bomb = GetParam();
  if (bomb.outputLimitMebibytes > 0) {
    ASSERT_EQ(client->SetTransportOptionA(GzipOutputLimitOption(bomb.outputLimitMebibytes)),
              kStatusSuccess);
  }
  const std::string gzip = bomb.gzip();
  std::printf("%zu bytes of gzip\n", gzip.size());
  server.enqueue(AnswerScript().write(GzipAnswer(gzip)));
  int32_t result = 0;
  const size_t growth = PeakGrowthDuring([&] { result = client.Get(server.url("/bomb")); });
  EXPECT_EQ(result, bomb.expected);
  EXPECT_EQ(client.text(), u"<null>");
  ExpectPeakWithin(growth, bomb.peakBound + gzip.size());
  client.ExpectNextRequestWorks(server);
}

INSTANTIATE_TEST_SUITE_P(Rows, GzipBombs, ::testing::ValuesIn(kGzipBombs),
                         [](const auto& row) { return std::string(row.param.name); });

class GzipOfGzip : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(client.ready()); }

  HostileServer server;
  FaultClient client;
};

TEST_F(GzipOfGzip, IsUndoneOnceOnly) {
  const std::string inner = GzipOfRepeated({}, std::string(4096, '\0'), 1000000000 / 4096);
  const std::string outer = GzipOf(inner);
  // A list of codings is not undone at all: the bytes come as sent.
  struct Row {
    std::string contentEncoding;
    std::string body;
  };
  for (const auto& [coding, expected] :
       {Row{"gzip", inner}, Row{"gzip, gzip", outer}, Row{"GZIP", inner}}) {
    server.enqueue(AnswerScript().write(AnswerWith(
        "Content-Type: application/octet-stream\r\nContent-Encoding: " + coding + "\r\n", outer)));
    int32_t result = 0;
    const size_t growth = PeakGrowthDuring([&] { result = client.Get(server.url("/twice")); });
    ASSERT_EQ(result, kStatusSuccess) << coding;
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(client->GetResponseBody(&bytes, &length), kStatusSuccess);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), expected) << coding;
    ExpectPeakWithin(growth, kMargin);
  }
  client.ExpectNextRequestWorks(server);
}

// Retrievals of JSON into a DataTable through the client's own delegate
// operations (the data-bound object component).
struct JsonBomb {
  const char* name;
  std::function<std::string()> answer;
  int32_t expected;
  size_t peakBound;
};

std::ostream& operator<<(std::ostream& out, const JsonBomb& bomb) {
  return out << bomb.name;
}

const JsonBomb kJsonBombs[] = {
    // 300 KB of gzip that decodes to 314 MB: 104,857,601 empty rows. The
    // expansion guard stops it at 64 MiB.
    {"GzipOfAHundredMillionEmptyRows",
     [] { return GzipAnswer(GzipOfRows("{}", 104857601), "application/json"); },
     kStatusGzipExpansionTooLarge, kDecodedBound + kMargin},
    // Empty rows still count one cell each. Held at the peak: the decoded
    // body (3 bytes a row) and the rows staged up to the cap (4 bytes each).
    {"EmptyRowsPastTheCellCap",
     [] { return GzipAnswer(GzipOfRows("{}", kGridletMaxCells + 1), "application/json"); },
     kGridletBeyondCaps, 7 * size_t{kGridletMaxCells} + kMargin},
    {"SparseRows",
     [] { return AnswerWith("Content-Type: application/json\r\n", SparseRows(3000)); },
     kGridletBeyondCaps, kMargin},
    {"SparseRowsGzipped", [] { return GzipAnswer(GzipOf(SparseRows(100000)), "application/json"); },
     kGridletBeyondCaps, kMargin},
    {"ColumnsPastTheCap",
     [] {
       return AnswerWith("Content-Type: application/json\r\n", WideRow(kGridletMaxColumns + 1));
     },
     kGridletBeyondCaps, kMargin},
};

class JsonBombs : public ::testing::TestWithParam<JsonBomb> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client.ready());
    client->SetDelegate(&*client);
  }

  HostileServer server;
  FaultClient client;
};

TEST_P(JsonBombs, AreRefusedWithinTheirBound) {
  const JsonBomb& bomb = GetParam();
  server.enqueue(AnswerScript().write(bomb.answer()));
  DataTable table;
  int32_t result = 0;
  const size_t growth = PeakGrowthDuring([&] {
    result = client->RetrieveGet(&table, WideString(FromAscii(server.url("/rows"))), nullptr);
  });
  EXPECT_EQ(result, bomb.expected);
  EXPECT_EQ(table.RowCount(), 0) << "a refused import leaves the object as it was";
  EXPECT_EQ(table.ColumnCount(), 0);
  ExpectPeakWithin(growth, bomb.peakBound);

  server.enqueue(AnswerScript().write(
      AnswerWith("Content-Type: application/json\r\n", R"([{"id":1,"name":"desk"}])")));
  DataTable next;
  EXPECT_EQ(client->RetrieveGet(&next, WideString(FromAscii(server.url("/next"))), nullptr),
            kStatusSuccess);
  EXPECT_EQ(next.RowCount(), 1);
  EXPECT_EQ(next.ColumnCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, JsonBombs, ::testing::ValuesIn(kJsonBombs),
                         [](const auto& row) { return std::string(row.param.name); });

// The module offers the host no response limit of its own, so the endless
// bodies go through the transport component itself, loaded as the module
// loads it, with a limit of 1 MiB.
struct EndlessBody {
  const char* name;
  AnswerScript answer;
  int32_t expected = kTransportTooLarge;
};

std::ostream& operator<<(std::ostream& out, const EndlessBody& body) {
  return out << body.name;
}

constexpr uint32_t kSmallLimit = 1u << 20;

const EndlessBody kEndlessBodies[] = {
    {"UntilTheConnectionCloses", AnswerScript()
                                     .write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n")
                                     .endless("0123456789")},
    {"Chunked", AnswerScript()
                    .write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
                    .endless("a\r\n0123456789\r\n")},
    // Content-Length ends the body; what follows is no part of it.
    {"LongerThanAnnounced",
     AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n").endless("0123456789"),
     1},
    {"AnnouncedPastTheLimit",
     AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n").endless("x")},
};

class EndlessBodies : public ::testing::TestWithParam<EndlessBody> {
 protected:
  void SetUp() override {
    const auto create =
        LoadLibraryEntry<CreateHttpClientFunction>(TQHTTPCLIENT_PATH, "CreateHttpClient");
    ASSERT_NE(create, nullptr);
    transport = create();
    ASSERT_NE(transport, nullptr);
  }
  void TearDown() override {
    if (transport != nullptr) transport->DestroyClient();
  }

  HostileServer server;
  IHttpClient* transport = nullptr;
};

TEST_P(EndlessBodies, StopAtTheResponseLimit) {
  if (kOnWinHttp && GetParam().expected == 1) {
    GTEST_SKIP() << "Wine's WinHTTP keeps the connection of an answer whose sender goes on past "
                    "its Content-Length, and the next request waits on it without end";
  }
  ASSERT_EQ(transport->SetResponseLimit(kSmallLimit), 1);
  ASSERT_EQ(transport->SetOptionB(30), 1);  // a bound for a transport that never stops
  server.enqueue(GetParam().answer);
  int32_t result = 0;
  const size_t growth = PeakGrowthDuring(
      [&] { result = transport->SendNoBody(u"GET", FromAscii(server.url("/endless")).c_str()); });
  EXPECT_EQ(result, GetParam().expected) << TransportFailureText(result);
  ExpectPeakWithin(growth, 4 * size_t{kSmallLimit} + 16 * kMiB);

  ASSERT_EQ(transport->SendNoBody(u"GET", FromAscii(server.url("/next")).c_str()), 1);
  const uint8_t* bytes = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(transport->GetResponseBytes(&bytes, &count), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), count), "fine");
}

INSTANTIATE_TEST_SUITE_P(Rows, EndlessBodies, ::testing::ValuesIn(kEndlessBodies),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace RESTClient::test
