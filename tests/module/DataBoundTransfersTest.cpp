// Imports, exports, submissions and retrievals against a scripted transport,
// data-bound object component and delegate.
#include <algorithm>
#include <string>

#include "ModuleFixture.h"
#include "delegate/ForwardingDelegate.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::test {
namespace {

using Events = std::vector<std::string>;
using Calls = std::vector<std::string>;

// The component only ever passes the object on; the client never reads it.
IDataBoundObject* const kObject = reinterpret_cast<IDataBoundObject*>(0x1000);

// Every test gets a new client over the scripted fakes, set up so that all steps succeed. The
// component's imports answer 7 while FakeDelegate answers 42, so a status alone tells which of the
// two did an import. No delegate is set here; a test that needs one calls SetDelegate itself.
class DataBoundTransfers : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    // The base fixture clears only the event log, so settings that an earlier test in the same
    // process may have changed, such as a factory that returns null or a decompression result of
    // -201, are put back here.
    World().gridletFactoryReturnsNull = false;
    World().importResult = 7;
    World().exportText = u"exported";
    World().exportNull = false;
    World().decompressResult = 1;
    client = NewClient();
    transport = &Transport();
    // Whatever the creation of the client logged is dropped, so that tests can compare the whole
    // log with what their own calls caused.
    World().events.clear();
  }
  void TearDown() override {
    // A test that destroys the client itself sets the pointer to null, which prevents a second
    // Destroy here.
    if (client != nullptr) client->Destroy();
    ModuleFixture::TearDown();
  }
  const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

  IRestClient* client = nullptr;
  FakeTransport* transport = nullptr;
  // As a member the delegate outlives the client, which TearDown destroys before the members of
  // the fixture go.
  FakeDelegate delegate;
  const WideString url{u"http://h/items"};
  const char16_t* out = nullptr;
};

// The component is loaded once, but each import asks it for a new interface. The one held from the
// import before is released first, so at most one exists at a time.
TEST_F(DataBoundTransfers, EachImportReplacesTheHeldImportInterface) {
  EXPECT_EQ(client->ImportData(kObject, Bytes("ab"), 2), 7);
  EXPECT_EQ(client->ImportData2(kObject, Bytes("cd"), 2), 7);
  EXPECT_EQ(World().events, (Events{"gridlet.load", "gridlet.create.0", "import.Import:ab",
                                    "import.release", "gridlet.create.0", "import.Import2:cd"}));
  // The second interface is held until the client ends, and goes first.
  World().events.clear();
  // Destroying the client inside the test makes the order of the clean-up visible: the component
  // is freed last, after the interface that came from it.
  client->Destroy();
  client = nullptr;
  EXPECT_EQ(World().events, (Events{"import.release", "transport.destroy", "gridlet.free"}));
}

// The held interface is released before the factory is asked for the next one. When the factory
// then returns null, the client is left with none, and the end of the client logs no further
// import.release.
TEST_F(DataBoundTransfers, AnImportWithoutInterfaceFailsAndHoldsNone) {
  EXPECT_EQ(client->ImportData(kObject, Bytes("ab"), 2), 7);
  World().gridletFactoryReturnsNull = true;
  EXPECT_EQ(client->ImportData(kObject, Bytes("ab"), 2), kStatusFailed);
  EXPECT_EQ(World().events, (Events{"gridlet.load", "gridlet.create.0", "import.Import:ab",
                                    "import.release", "gridlet.create.0"}));
  World().events.clear();
  client->Destroy();
  client = nullptr;
  EXPECT_EQ(World().events, (Events{"transport.destroy", "gridlet.free"}));
}

// An export interface exists only while a submission runs. Called at another time, the export
// operations answer null without loading the component, which is why the event log stays empty.
TEST_F(DataBoundTransfers, ExportsOutsideASubmissionGiveNull) {
  EXPECT_EQ(client->ExportDataA(kObject, 1, 2, 3, 4, 5), nullptr);
  EXPECT_EQ(client->ExportDataB(kObject, 1, 2), nullptr);
  EXPECT_EQ(client->ExportDataC(kObject, 1, 2, 3), nullptr);
  EXPECT_EQ(client->ExportDataD(kObject, 1, 2, 3, 4, 5, 6), nullptr);
  EXPECT_EQ(client->ExportObjectText(nullptr), nullptr);
  EXPECT_EQ(World().events, Events{});
}

// The delegate is checked before anything else happens: without one, neither the component is
// loaded nor the transport called.
TEST_F(DataBoundTransfers, SubmissionsNeedADelegate) {
  EXPECT_EQ(client->SubmitDataB(url, &out, kObject, 1, 2), kStatusFailed);
  EXPECT_EQ(client->SubmitObjectText(url, &out, kObject), kStatusFailed);
  EXPECT_EQ(World().events, Events{});
  EXPECT_EQ(transport->calls, Calls{});
}

TEST_F(DataBoundTransfers, ASubmissionSendsTheDelegatesTextAndReleasesTheInterface) {
  client->SetDelegate(&delegate);
  transport->responseBody = "created";
  // The six numbers all differ, so arguments that were swapped or dropped on the way to the
  // delegate would show in its call log.
  ASSERT_EQ(client->SubmitDataD(url, &out, kObject, 1, 2, 3, 4, 5, 6), 1);
  EXPECT_EQ(delegate.calls, Calls{"ExportDataD:1,2,3,4,5,6"});
  EXPECT_EQ(transport->lastMethod, u"POST");
  EXPECT_EQ(transport->lastUrl, u"http://h/items");
  EXPECT_EQ(transport->sentText, u"delegate text");
  EXPECT_EQ(transport->sentEncoding, EncodingUtf8);
  EXPECT_EQ(std::u16string(out), u"created");
  // An export interface is logged as create.1, an import interface as create.0. Unlike the import
  // interface, it is released before the submission returns.
  EXPECT_EQ(World().events, (Events{"gridlet.load", "gridlet.create.1", "export.release"}));

  // In the request's charset when Content-Type names one.
  transport->lines = {u"Content-Type: application/json; charset=ISO-8859-1"};
  delegate.exportText = u"caf\u00e9";
  ASSERT_EQ(client->SubmitDataA(url, &out, kObject, 1, 2, 3, 4, 5), 1);
  // U+00E9 is the single byte E9 in ISO-8859-1. In UTF-8 it would be the two bytes C3 A9, so the
  // comparison proves that the named charset was used.
  EXPECT_EQ(transport->sentBytes, "caf\xE9");
  ASSERT_EQ(client->SubmitDataC(url, &out, kObject, 7, 8, 9), 1);
  EXPECT_EQ(delegate.calls.back(), "ExportDataC:7,8,9");
  EXPECT_EQ(client->ExportDataB(kObject, 1, 2), nullptr) << "no export interface is left";
}

// Null and empty export texts count alike as no text. The export interface is released on this
// path too, and the transport sees no call at all.
TEST_F(DataBoundTransfers, ASubmissionWithoutTextSendsNothing) {
  client->SetDelegate(&delegate);
  for (bool nullText : {true, false}) {
    delegate.exportNull = nullText;
    delegate.exportText = u"";
    World().events.clear();
    EXPECT_EQ(client->SubmitDataB(url, &out, kObject, 1, 2), kStatusNoExportText);
    // The first submission loads the component.
    Events expected{"gridlet.create.1", "export.release"};
    // The flag is true only in the first of the two passes, so it also marks the pass in which the
    // component is loaded.
    if (nullText) expected.insert(expected.begin(), "gridlet.load");
    EXPECT_EQ(World().events, expected);
    EXPECT_EQ(client->SubmitObjectText(url, &out, kObject), kStatusNoExportText);
  }
  EXPECT_EQ(transport->calls, Calls{});
}

// When no export interface can be had, the delegate is not asked, and the status is the same as
// for a delegate that gives no text.
TEST_F(DataBoundTransfers, ASubmissionWithoutExportInterface) {
  client->SetDelegate(&delegate);
  World().gridletFactoryReturnsNull = true;
  EXPECT_EQ(client->SubmitDataA(url, &out, kObject, 1, 2, 3, 4, 5), kStatusNoExportText);
  EXPECT_EQ(delegate.calls, Calls{});
  // The object's own text needs no export interface.
  ASSERT_EQ(client->SubmitObjectText(url, &out, kObject), 1);
  EXPECT_EQ(delegate.calls, Calls{"ExportObjectText"});
  EXPECT_EQ(transport->sentText, u"delegate text");
}

// The submission creates the export interface and then asks its delegate, here the client itself,
// whose ExportDataB passes the call on to that interface. The same operation gives null outside a
// submission.
TEST_F(DataBoundTransfers, AClientThatIsItsOwnDelegate) {
  client->SetDelegate(client);
  ASSERT_EQ(client->SubmitDataB(url, &out, kObject, 3, 9), 1);
  EXPECT_EQ(World().events,
            (Events{"gridlet.load", "gridlet.create.1", "export.ExportB:3,9", "export.release"}));
  EXPECT_EQ(transport->sentText, u"exported");
  World().events.clear();
  ASSERT_EQ(client->SubmitDataD(url, &out, kObject, 1, 2, 3, 4, 5, 6), 1);
  // No gridlet.load this time: the component stays loaded between submissions, and only the
  // interface is made anew.
  EXPECT_EQ(World().events,
            (Events{"gridlet.create.1", "export.ExportD:1,2,3,4,5,6", "export.release"}));

  // And its own imports go through the component.
  transport->responseBody = "[1]";
  // The response body goes to the delegate's ImportData2, which is the client's own, and from
  // there to the component, whose result 7 comes back as the status.
  EXPECT_EQ(client->RetrieveGet2(kObject, u"http://h/"), 7);
  EXPECT_EQ(World().events.back(), "import.Import2:[1]");
}

// The call runs from the submission to the counting subclass, through ForwardingDelegate back to
// the client, and on to the export interface that the submission holds.
TEST_F(DataBoundTransfers, AForwardingDelegateReachesTheClientsOwnOperations) {
  // A subclass sees every call on its way.
  struct Counting : ForwardingDelegate {
    using ForwardingDelegate::ForwardingDelegate;
    int exports = 0;
    const char16_t* ExportDataC(IDataBoundObject* object, int32_t a, int32_t b,
                                int32_t c) noexcept override {
      ++exports;
      return ForwardingDelegate::ExportDataC(object, a, b, c);
    }
  } forwarding(client);
  client->SetDelegate(&forwarding);
  ASSERT_EQ(client->SubmitDataC(url, &out, kObject, 1, 2, 3), 1);
  EXPECT_EQ(forwarding.exports, 1);
  EXPECT_EQ(World().events,
            (Events{"gridlet.load", "gridlet.create.1", "export.ExportC:1,2,3", "export.release"}));
  EXPECT_EQ(transport->sentText, u"exported");
  transport->responseBody = "[2]";
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), 7);
  EXPECT_EQ(World().events.back(), "import.Import:[2]");
}

// A retrieval sends a request and passes the response body to the delegate, whose result becomes
// the status. The 42 expected in these tests is therefore FakeDelegate's answer and means that the
// import took place.
class Retrievals : public DataBoundTransfers {
 protected:
  void SetUp() override {
    DataBoundTransfers::SetUp();
    client->SetDelegate(&delegate);
    transport->responseBody = "[{\"a\":1}]";
  }
};

TEST_F(Retrievals, TheRequestOfEachForm) {
  struct Case {
    const char* what;
    // Selects the call in the switch below. The values 0 and 5 are the GET forms; the others must
    // go out as POST.
    int which;
    // Only the first entry is compared, with the first call in the transport's log, so later calls
    // of the same retrieval do not matter.
    Calls sent;
  };
  const WideString body(u"{\"q\":1}");
  const WideString noBody;
  const Case cases[] = {
      {"GET", 0, {"SendNoBody"}},
      {"POST with text", 1, {"SendText"}},
      {"POST with an empty text", 2, {"SendNoBody"}},
      {"POST with bytes", 3, {"SendBytes"}},
      {"POST with no bytes", 4, {"SendNoBody"}},
      {"GET, second form", 5, {"SendNoBody"}},
      {"POST, second form", 6, {"SendText"}},
  };
  // A charset in Content-Type plays no part: text goes as UTF-8 text.
  for (const auto& c : cases) {
    transport->lines = {u"Content-Type: text/plain; charset=ISO-8859-1"};
    transport->calls.clear();
    int32_t status = 0;
    switch (c.which) {
      case 0:
        status = client->RetrieveGet(kObject, url, nullptr);
        break;
      case 1:
        status = client->RetrievePost(kObject, url, body, nullptr);
        break;
      case 2:
        status = client->RetrievePost(kObject, url, noBody, nullptr);
        break;
      case 3:
        status = client->RetrievePostBytes(kObject, url, Bytes("xy"), 2, nullptr);
        break;
      case 4:
        // The count decides, not the pointer: with a count of 0 the two bytes at hand are ignored
        // and the POST has no body.
        status = client->RetrievePostBytes(kObject, url, Bytes("xy"), 0, nullptr);
        break;
      case 5:
        status = client->RetrieveGet2(kObject, u"http://h/items");
        break;
      default:
        status = client->RetrievePost2(kObject, u"http://h/items", u"{\"q\":1}");
        break;
    }
    EXPECT_EQ(status, 42) << c.what;
    ASSERT_FALSE(transport->calls.empty()) << c.what;
    EXPECT_EQ(transport->calls.front(), c.sent.front()) << c.what;
    EXPECT_EQ(transport->lastMethod, c.which == 0 || c.which == 5 ? u"GET" : u"POST") << c.what;
  }
  // The fake keeps what it was last given, so after the loop the text is that of case 6, the last
  // one with a text, and the bytes are those of case 3.
  EXPECT_EQ(transport->sentText, u"{\"q\":1}");
  EXPECT_EQ(transport->sentEncoding, EncodingUtf8);
  EXPECT_EQ(transport->sentBytes, "xy");
  // The second forms import through ImportData2 and the first forms through ImportData, as the
  // last and the first case show.
  EXPECT_EQ(delegate.calls.back(), "ImportData2");
  EXPECT_EQ(delegate.calls.front(), "ImportData");
}

// A count without bytes is a body the host meant but did not give: it goes
// to SendBytes, which refuses it, and nothing is posted or imported.
TEST_F(Retrievals, BytesMissingForTheirCountAreRefusedNotPostedEmpty) {
  transport->calls.clear();
  EXPECT_EQ(client->RetrievePostBytes(kObject, url, nullptr, 5, nullptr),
            FakeTransport::kRefusedArgument);
  EXPECT_EQ(transport->calls.front(), "SendBytes");
  // The whole log is searched, so an empty POST sent after the refusal would be found as well.
  EXPECT_EQ(std::count(transport->calls.begin(), transport->calls.end(), "SendNoBody"), 0);
  EXPECT_EQ(delegate.calls, Calls{});
  // A null pointer with a count of 0 is an empty POST, as before.
  transport->calls.clear();
  EXPECT_EQ(client->RetrievePostBytes(kObject, url, nullptr, 0, nullptr), 42);
  EXPECT_EQ(transport->calls.front(), "SendNoBody");
}

// Success codes such as 201 and 204 are turned down just like errors. The later steps then fail
// one stage at a time, each being set back to success before the next is tried.
TEST_F(Retrievals, OnlyStatus200IsImported) {
  for (int32_t status : {201, 204, 404, 500}) {
    transport->statusCode = status;
    EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), kStatusFailed) << status;
    EXPECT_EQ(client->RetrieveGet2(kObject, u"http://h/"), kStatusFailed) << status;
  }
  EXPECT_EQ(delegate.calls, Calls{});
  transport->statusCode = 200;
  // Failures of the transport keep their own number: -104 from sending and -77 from reading the
  // body reach the host as they are.
  transport->sendResult = -104;
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), -104);
  transport->sendResult = 1;
  transport->bytesResult = -77;
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), -77);
  transport->bytesResult = 1;
  // Reading succeeds here but yields a null pointer, which counts as a failure, unlike the empty
  // body further down.
  transport->nullResponseBody = true;
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), kStatusFailed);
  EXPECT_EQ(delegate.calls, Calls{});

  // An empty body that the transport hands out is imported with count 0.
  transport->nullResponseBody = false;
  transport->responseBody.clear();
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), 42);
  EXPECT_EQ(delegate.lastImported, "");
}

// The response would be a good one; the missing delegate alone makes both forms fail.
TEST_F(Retrievals, WithoutDelegateNothingIsImported) {
  client->SetDelegate(nullptr);
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), kStatusFailed);
  EXPECT_EQ(client->RetrievePost2(kObject, u"http://h/", u"x"), kStatusFailed);
}

TEST_F(Retrievals, ContentCodingIsUndoneForTheImport) {
  transport->responseBody = "z";
  transport->responseHeaders[u"Content-Encoding"] = u"gzip";
  World().events.clear();
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), 42);
  EXPECT_EQ(delegate.lastImported, "unzipped:z");
  EXPECT_EQ(World().events.back(), "extractor.free") << "freed right after the import";

  // A coding other than gzip is not undone: the delegate gets the bytes as they came, and the
  // retrieval still succeeds.
  transport->responseHeaders[u"Content-Encoding"] = u"br";
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), 42);
  EXPECT_EQ(delegate.lastImported, "z");

  transport->responseHeaders[u"Content-Encoding"] = u"gzip";
  // The extractor's own number does not reach the host; it is turned into the client's
  // decompression status, and the import is skipped.
  World().decompressResult = -201;
  delegate.calls.clear();
  EXPECT_EQ(client->RetrieveGet2(kObject, u"http://h/"), kStatusDecompressionFailed);
  EXPECT_EQ(delegate.calls, Calls{});
}

// After a first-form retrieval the Authorization line is the one that belongs to the client's own
// token, or is gone if no token was set. A line put there by other means does not survive.
TEST_F(Retrievals, AuthorizationIsResetToTheClientsOwnToken) {
  transport->lines = {u"Accept: */*", u"Authorization: Basic abc"};
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), 42);
  EXPECT_EQ(transport->lines, std::vector<std::u16string>{u"Accept: */*"});

  ASSERT_EQ(client->SetBearerToken(u"mine"), 1);
  ASSERT_EQ(client->SetRequestHeader(WideString(u"Authorization"), WideString(u"Other x"), 1), 1);
  // With a status of 404 the retrieval fails, yet the header must be reset all the same.
  transport->statusCode = 404;
  EXPECT_EQ(client->RetrievePost(kObject, url, WideString(u"b"), nullptr), kStatusFailed);
  EXPECT_EQ(transport->lines,
            (std::vector<std::u16string>{u"Accept: */*", u"Authorization: Bearer mine"}));

  // The second forms leave the headers as they are.
  ASSERT_EQ(client->SetRequestHeader(WideString(u"Authorization"), WideString(u"Other x"), 1), 1);
  transport->statusCode = 200;
  EXPECT_EQ(client->RetrieveGet2(kObject, u"http://h/"), 42);
  EXPECT_EQ(transport->lines,
            (std::vector<std::u16string>{u"Accept: */*", u"Authorization: Other x"}));
}

// The host may still hold the text pointer of an earlier send, so a retrieval must neither free
// nor overwrite that text when its own response comes in.
TEST_F(Retrievals, TheLastResponseTextStaysValid) {
  transport->responseBody = "earlier text";
  const char16_t* text = nullptr;
  ASSERT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &text), 1);
  transport->responseBody = "[]";
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), 42);
  EXPECT_EQ(std::u16string(text), u"earlier text");
}

}  // namespace
}  // namespace RESTClient::test
