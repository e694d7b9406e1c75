// The tables of operations are an ABI: every named operation must sit in
// its documented slot.
#include <gtest/gtest.h>

#include "module/components/IExtractor.h"
#include "module/components/IGridletInterface.h"
#include "restclient/IRestClient.h"
#include "support/SlotTable.h"

namespace RESTClient {
namespace {

using test::ExpectSlots;
using test::SlotIndex;

// Pins the position of operations in the tables of the client, its delegate and the component
// interfaces. Each test hands ExpectSlots rows of a label, the slot that SlotIndex finds for a
// member, and the slot it must have. Callers built against these tables reach an operation by
// position, so inserting, removing or reordering a virtual method in a header shifts those after
// it and breaks them, even though everything still compiles.
TEST(SlotLayout, RestClientDelegateOperations) {
  // The seven operations fill slots 0 to 6 without a gap, so a change in their order shows up
  // here.
  ExpectSlots({
      {"ImportData", SlotIndex(&IRestClientDelegate::ImportData), 0},
      {"ImportData2", SlotIndex(&IRestClientDelegate::ImportData2), 1},
      {"ExportObjectText", SlotIndex(&IRestClientDelegate::ExportObjectText), 2},
      {"ExportDataA", SlotIndex(&IRestClientDelegate::ExportDataA), 3},
      {"ExportDataB", SlotIndex(&IRestClientDelegate::ExportDataB), 4},
      {"ExportDataC", SlotIndex(&IRestClientDelegate::ExportDataC), 5},
      {"ExportDataD", SlotIndex(&IRestClientDelegate::ExportDataD), 6},
  });
}

// The client's table has the delegate's operations at the same places, 0 to 6, and its own from 7
// on. Only the two ends of the shared range are checked here; the delegate's test covers the five
// between them.
TEST(SlotLayout, RestClientOperations) {
  // The order is not always the one the names suggest: SubmitDataA is followed by D, C and B, and
  // GetResponseTextAs comes before GetResponseText. Destroy has the highest slot in the list, so
  // an operation added anywhere before it moves it away from 41.
  ExpectSlots({
      {"ImportData", SlotIndex(&IRestClient::ImportData), 0},
      {"ExportDataD", SlotIndex(&IRestClient::ExportDataD), 6},
      {"SetDelegate", SlotIndex(&IRestClient::SetDelegate), 7},
      {"ClearRequestHeaders", SlotIndex(&IRestClient::ClearRequestHeaders), 8},
      {"SetRequestHeader", SlotIndex(&IRestClient::SetRequestHeader), 9},
      {"GetRequestHeader", SlotIndex(&IRestClient::GetRequestHeader), 10},
      {"SetRequestHeaders", SlotIndex(&IRestClient::SetRequestHeaders), 11},
      {"GetRequestHeaders", SlotIndex(&IRestClient::GetRequestHeaders), 12},
      {"SendPostRequest", SlotIndex(&IRestClient::SendPostRequest), 13},
      {"SetBearerToken", SlotIndex(&IRestClient::SetBearerToken), 14},
      {"RequestAccessToken", SlotIndex(&IRestClient::RequestAccessToken), 15},
      {"SetBearerToken2", SlotIndex(&IRestClient::SetBearerToken2), 16},
      {"RetrievePostBytes", SlotIndex(&IRestClient::RetrievePostBytes), 17},
      {"RetrievePost", SlotIndex(&IRestClient::RetrievePost), 18},
      {"RetrieveGet", SlotIndex(&IRestClient::RetrieveGet), 19},
      {"RetrievePost2", SlotIndex(&IRestClient::RetrievePost2), 20},
      {"RetrieveGet2", SlotIndex(&IRestClient::RetrieveGet2), 21},
      {"SubmitObjectText", SlotIndex(&IRestClient::SubmitObjectText), 22},
      {"SubmitDataA", SlotIndex(&IRestClient::SubmitDataA), 23},
      {"SubmitDataD", SlotIndex(&IRestClient::SubmitDataD), 24},
      {"SubmitDataC", SlotIndex(&IRestClient::SubmitDataC), 25},
      {"SubmitDataB", SlotIndex(&IRestClient::SubmitDataB), 26},
      {"AuthorizedSendBytes", SlotIndex(&IRestClient::AuthorizedSendBytes), 27},
      {"AuthorizedSendText", SlotIndex(&IRestClient::AuthorizedSendText), 28},
      {"AuthorizedSendNoBody", SlotIndex(&IRestClient::AuthorizedSendNoBody), 29},
      {"SendRequestWithBody", SlotIndex(&IRestClient::SendRequestWithBody), 30},
      {"SendRequestWithoutBody", SlotIndex(&IRestClient::SendRequestWithoutBody), 31},
      {"GetResponseHeader", SlotIndex(&IRestClient::GetResponseHeader), 32},
      {"GetResponseHeaders", SlotIndex(&IRestClient::GetResponseHeaders), 33},
      {"GetResponseStatusCode", SlotIndex(&IRestClient::GetResponseStatusCode), 34},
      {"GetResponseStatusText", SlotIndex(&IRestClient::GetResponseStatusText), 35},
      {"GetResponseBody", SlotIndex(&IRestClient::GetResponseBody), 36},
      {"GetResponseTextAs", SlotIndex(&IRestClient::GetResponseTextAs), 37},
      {"GetResponseText", SlotIndex(&IRestClient::GetResponseText), 38},
      {"SetTransportOptionA", SlotIndex(&IRestClient::SetTransportOptionA), 39},
      {"SetTransportOptionB", SlotIndex(&IRestClient::SetTransportOptionB), 40},
      {"Destroy", SlotIndex(&IRestClient::Destroy), 41},
  });
}

// Only the operations named here are pinned, and their slots are far apart. A table has no holes,
// so the interfaces must keep an entry for every slot between them; dropping one that looks idle
// would move, say, ExportC away from 25.
TEST(SlotLayout, DataBoundObjectInterfaces) {
  // The two rows labelled Release belong to different interfaces, at slot 3 for import and 46 for
  // export. The export operations lie in the order D, C, A, B.
  ExpectSlots({
      {"Import", SlotIndex(&IGridletImport::Import), 1},
      {"Import2", SlotIndex(&IGridletImport::Import2), 2},
      {"Release", SlotIndex(&IGridletImport::Release), 3},
      {"ExportD", SlotIndex(&IGridletExport::ExportD), 15},
      {"ExportC", SlotIndex(&IGridletExport::ExportC), 25},
      {"ExportA", SlotIndex(&IGridletExport::ExportA), 26},
      {"ExportB", SlotIndex(&IGridletExport::ExportB), 28},
      {"Release", SlotIndex(&IGridletExport::Release), 46},
  });
}

// Three operations are spread over slots 0 to 12. The entries between them have to stay, since
// FreeOutput is reached at 10 and ReleaseExtractor at 12 only while they hold their places.
TEST(SlotLayout, ExtractorInterface) {
  ExpectSlots({
      {"Decompress", SlotIndex(&IExtractor::Decompress), 0},
      {"FreeOutput", SlotIndex(&IExtractor::FreeOutput), 10},
      {"ReleaseExtractor", SlotIndex(&IExtractor::ReleaseExtractor), 12},
  });
}

}  // namespace
}  // namespace RESTClient
