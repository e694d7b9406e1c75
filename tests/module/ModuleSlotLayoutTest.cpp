// The tables of operations are an ABI: every named operation must sit in
// its documented slot.
#include <gtest/gtest.h>

#include "module/components/IExtractor.h"
#include "module/components/IGridletInterface.h"
#include "restclient/IRestClient.h"
#include "support/SlotIndex.h"

namespace RESTClient {
namespace {

using test::SlotIndex;

TEST(SlotLayout, RestClientDelegateOperations) {
  EXPECT_EQ(SlotIndex(&IRestClientDelegate::ImportData), 0);
  EXPECT_EQ(SlotIndex(&IRestClientDelegate::ImportData2), 1);
  EXPECT_EQ(SlotIndex(&IRestClientDelegate::ExportObjectText), 2);
  EXPECT_EQ(SlotIndex(&IRestClientDelegate::ExportDataA), 3);
  EXPECT_EQ(SlotIndex(&IRestClientDelegate::ExportDataB), 4);
  EXPECT_EQ(SlotIndex(&IRestClientDelegate::ExportDataC), 5);
  EXPECT_EQ(SlotIndex(&IRestClientDelegate::ExportDataD), 6);
}

TEST(SlotLayout, RestClientOperations) {
  EXPECT_EQ(SlotIndex(&IRestClient::ImportData), 0);
  EXPECT_EQ(SlotIndex(&IRestClient::ExportDataD), 6);
  EXPECT_EQ(SlotIndex(&IRestClient::SetDelegate), 7);
  EXPECT_EQ(SlotIndex(&IRestClient::ClearRequestHeaders), 8);
  EXPECT_EQ(SlotIndex(&IRestClient::SetRequestHeader), 9);
  EXPECT_EQ(SlotIndex(&IRestClient::GetRequestHeader), 10);
  EXPECT_EQ(SlotIndex(&IRestClient::SetRequestHeaders), 11);
  EXPECT_EQ(SlotIndex(&IRestClient::GetRequestHeaders), 12);
  EXPECT_EQ(SlotIndex(&IRestClient::SendPostRequest), 13);
  EXPECT_EQ(SlotIndex(&IRestClient::SetBearerToken), 14);
  EXPECT_EQ(SlotIndex(&IRestClient::RequestAccessToken), 15);
  EXPECT_EQ(SlotIndex(&IRestClient::SetBearerToken2), 16);
  EXPECT_EQ(SlotIndex(&IRestClient::RetrievePostBytes), 17);
  EXPECT_EQ(SlotIndex(&IRestClient::RetrievePost), 18);
  EXPECT_EQ(SlotIndex(&IRestClient::RetrieveGet), 19);
  EXPECT_EQ(SlotIndex(&IRestClient::RetrievePost2), 20);
  EXPECT_EQ(SlotIndex(&IRestClient::RetrieveGet2), 21);
  EXPECT_EQ(SlotIndex(&IRestClient::SubmitObjectText), 22);
  EXPECT_EQ(SlotIndex(&IRestClient::SubmitDataA), 23);
  EXPECT_EQ(SlotIndex(&IRestClient::SubmitDataD), 24);
  EXPECT_EQ(SlotIndex(&IRestClient::SubmitDataC), 25);
  EXPECT_EQ(SlotIndex(&IRestClient::SubmitDataB), 26);
  EXPECT_EQ(SlotIndex(&IRestClient::AuthorizedSendBytes), 27);
  EXPECT_EQ(SlotIndex(&IRestClient::AuthorizedSendText), 28);
  EXPECT_EQ(SlotIndex(&IRestClient::AuthorizedSendNoBody), 29);
  EXPECT_EQ(SlotIndex(&IRestClient::SendRequestWithBody), 30);
  EXPECT_EQ(SlotIndex(&IRestClient::SendRequestWithoutBody), 31);
  EXPECT_EQ(SlotIndex(&IRestClient::GetResponseHeader), 32);
  EXPECT_EQ(SlotIndex(&IRestClient::GetResponseHeaders), 33);
  EXPECT_EQ(SlotIndex(&IRestClient::GetResponseStatusCode), 34);
  EXPECT_EQ(SlotIndex(&IRestClient::GetResponseStatusText), 35);
  EXPECT_EQ(SlotIndex(&IRestClient::GetResponseBody), 36);
  EXPECT_EQ(SlotIndex(&IRestClient::GetResponseTextAs), 37);
  EXPECT_EQ(SlotIndex(&IRestClient::GetResponseText), 38);
  EXPECT_EQ(SlotIndex(&IRestClient::SetTransportOptionA), 39);
  EXPECT_EQ(SlotIndex(&IRestClient::SetTransportOptionB), 40);
  EXPECT_EQ(SlotIndex(&IRestClient::Destroy), 41);
}

TEST(SlotLayout, DataBoundObjectInterfaces) {
  EXPECT_EQ(SlotIndex(&IGridletImport::Import), 1);
  EXPECT_EQ(SlotIndex(&IGridletImport::Import2), 2);
  EXPECT_EQ(SlotIndex(&IGridletImport::Release), 3);
  EXPECT_EQ(SlotIndex(&IGridletExport::ExportD), 15);
  EXPECT_EQ(SlotIndex(&IGridletExport::ExportC), 25);
  EXPECT_EQ(SlotIndex(&IGridletExport::ExportA), 26);
  EXPECT_EQ(SlotIndex(&IGridletExport::ExportB), 28);
  EXPECT_EQ(SlotIndex(&IGridletExport::Release), 46);
}

TEST(SlotLayout, ExtractorInterface) {
  EXPECT_EQ(SlotIndex(&IExtractor::Decompress), 0);
  EXPECT_EQ(SlotIndex(&IExtractor::FreeOutput), 10);
  EXPECT_EQ(SlotIndex(&IExtractor::ReleaseExtractor), 12);
}

}  // namespace
}  // namespace RESTClient
