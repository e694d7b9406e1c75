// The real module with the real component and a DataTable, as a host uses
// them: the client is its own delegate, so its imports and exports go
// through tqgridlet190, which the module loads from its own directory.
// Retrievals and submissions talk to the loopback server.
#include <gtest/gtest.h>

#include <string>

#include "datatable/DataTable.h"
#include "restclient/GridletExportValues.h"
#include "restclient/GridletStatus.h"
#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "support/LoopbackServer.h"
#include "support/WideText.h"

namespace RESTClient {
namespace {

class ModuleWithGridlet : public ::testing::Test {
 protected:
  void SetUp() override {
    client = CreateRestClient();
    ASSERT_NE(client, nullptr);
    client->SetDelegate(client);
  }
  void TearDown() override {
    if (client != nullptr) client->Destroy();
  }

  int32_t ImportData(const std::string& body, bool append = false) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    const auto length = static_cast<uint32_t>(body.size());
    return append ? client->ImportData2(&table, bytes, length)
                  : client->ImportData(&table, bytes, length);
  }

  WideString Url(const std::string& path) { return WideString(test::FromAscii(server.url(path))); }

  test::LoopbackServer server;
  IRestClient* client = nullptr;
  DataTable table;
};

TEST_F(ModuleWithGridlet, ImportsAndTheObjectsText) {
  ASSERT_EQ(ImportData(R"([{"id":1,"name":"Ann"}])"), kGridletImported)
      << "the component did not load";
  EXPECT_EQ(ImportData(R"([{"id":2,"extra":true}])", true), kGridletImported);
  EXPECT_EQ(test::ToUtf8(client->ExportObjectText(&table)),
            R"([{"id":1,"name":"Ann","extra":null},{"id":2,"name":null,"extra":true}])");
  // A failure's status reaches the host unchanged; the table keeps its rows.
  EXPECT_EQ(ImportData("[{"), kGridletInvalidJson);
  EXPECT_EQ(table.RowCount(), 2);
}

TEST_F(ModuleWithGridlet, ARetrievalFillsTheTable) {
  server.setDefaultResponse(test::ScriptedResponse::Text(200, R"({"items":[{"a":1},{"a":2}]})"));
  EXPECT_EQ(client->RetrieveGet(&table, Url("/rows"), nullptr), kStatusSuccess);
  EXPECT_EQ(test::ToUtf8(client->ExportObjectText(&table)), R"([{"a":1},{"a":2}])");
}

// The retrieval's status says that the body was imported, never how many
// rows it held: a count would read as an HTTP status or as a failure.
TEST_F(ModuleWithGridlet, ARetrievalSucceedsWhateverTheRowCount) {
  for (const int32_t rows : {0, 1, 401, 404}) {
    SCOPED_TRACE(rows);
    std::string body = "[";
    for (int32_t row = 0; row < rows; ++row) body += row == 0 ? "{}" : ",{}";
    server.setDefaultResponse(test::ScriptedResponse::Text(200, body + "]"));
    EXPECT_EQ(client->RetrieveGet(&table, Url("/rows"), nullptr), kStatusSuccess);
    EXPECT_EQ(table.RowCount(), rows);
    EXPECT_EQ(client->RetrieveGet2(&table, Url("/rows").c_str()), kStatusSuccess);
    EXPECT_EQ(table.RowCount(), 2 * rows);
  }
}

TEST_F(ModuleWithGridlet, ASubmissionPostsTheSelectedRows) {
  ASSERT_EQ(ImportData(R"([{"id":1,"v":"a"},{"id":2,"v":"b"},{"id":3,"v":"c"}])"),
            kGridletImported);
  ASSERT_TRUE(table.SetString(1, 1, u"changed"));
  const char16_t* response = nullptr;
  // The changed rows, first column only, as one object.
  EXPECT_EQ(client->SubmitDataD(Url("/submit"), &response, &table, 0, kExportToEnd,
                                kExportSingleObject, 0, 0, kExportChangedRows),
            1);
  EXPECT_EQ(server.last().method, "POST");
  EXPECT_EQ(server.last().body, R"({"id":2})");

  EXPECT_EQ(client->SubmitDataB(Url("/submit"), &response, &table, 0, 1), 1);
  EXPECT_EQ(server.last().body, R"([{"id":1,"v":"a"},{"id":2,"v":"changed"}])");

  // Values out of range: no text, nothing sent.
  const size_t sent = server.requests().size();
  EXPECT_EQ(client->SubmitDataB(Url("/submit"), &response, &table, 0, 3), -6);
  EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(ModuleWithGridlet, ASubmissionGoesInTheRequestsCharset) {
  const std::string utf8 =
      "[{\"city\":\"K\xC3\xB6ln\",\"n\":1.50,\"ok\":false,\"tags\":[\"a\",\"\xC3\xA9\"]}]";
  ASSERT_EQ(ImportData(utf8), kGridletImported);
  const char16_t* response = nullptr;
  // Without a charset the text goes as UTF-8: exactly the imported document.
  ASSERT_EQ(client->SubmitDataB(Url("/utf8"), &response, &table, 0, kExportToEnd), 1);
  EXPECT_EQ(server.last().body, utf8);
  ASSERT_EQ(client->SetRequestHeader(WideString(u"Content-Type"),
                                     WideString(u"application/json; charset=ISO-8859-1"), 1),
            1);
  ASSERT_EQ(client->SubmitObjectText(Url("/latin1"), &response, &table), 1);
  EXPECT_EQ(server.last().body,
            "[{\"city\":\"K\xF6ln\",\"n\":1.50,\"ok\":false,\"tags\":[\"a\",\"\xE9\"]}]");
  EXPECT_EQ(server.last().header("Content-Type"), "application/json; charset=ISO-8859-1");
}

}  // namespace
}  // namespace RESTClient
