/*
 * Three fake modules are registered with the platform loader, each with a C factory that makes the
 * fake object for its interface. Transports keep their script and call record in their own fields,
 * while the extractor, import and export fakes take their results from World(), which also holds
 * the shared event log. A transport is listed in World() from creation until DestroyClient, which
 * is how a test reaches one that the module made. FakeDelegate stands apart: it keeps its own call
 * list and is not made by a factory here.
 */
#include "FakeComponents.h"

#include <algorithm>

#include "platform/Loader.h"
#include "restclient/SharedRuntime.h"

namespace RESTClient::test {
namespace {

// Folds ASCII letters and leaves other units as they are: u'a' (97) becomes u'A' (65).
char16_t Upper(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - 32) : unit;
}

// The size test must come first, since this form of std::equal reads as many units from right as
// left has.
bool SameName(std::u16string_view left, std::u16string_view right) {
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(),
                    [](char16_t a, char16_t b) { return Upper(a) == Upper(b); });
}

std::u16string Trimmed(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return std::u16string(text);
}

}  // namespace

namespace {
// Static initialisers of the program run after those of the libraries it
// links, the module's among them.
const uint64_t checksBeforeTests = ShrModuleCheckCount();
}  // namespace

// Returns the value saved during static initialisation, so checks made by the tests do not change
// it.
uint64_t ModuleChecksBeforeTests() {
  return checksBeforeTests;
}

// Built on first use, so it is ready whichever caller comes first. Its contents carry over from
// one test to the next unless a test resets them.
FakeWorld& World() {
  static FakeWorld world;
  return world;
}

// CRLF goes between lines and not after the last one: "A: 1" and "B: 2" give "A: 1\r\nB: 2".
std::u16string FakeTransport::Block() const {
  std::u16string block;
  for (const auto& line : lines) {
    if (!block.empty()) block += u"\r\n";
    block += line;
  }
  return block;
}

// Fixes the status and the Authorization value at the moment of sending. It runs whatever
// sendResult says, so a send scripted to fail still uses up a queued status. With statusQueue
// {401} and statusCode 200, the first send gets 401 and the second 200.
void FakeTransport::RecordSend() {
  sent_ = true;
  lastStatus_ = statusCode;
  if (!statusQueue.empty()) {
    lastStatus_ = statusQueue.front();
    statusQueue.pop_front();
  }
  std::u16string authorization;
  for (const auto& line : lines) {
    // The match is exact, case included, and 15 is the length of "Authorization: ". If several
    // lines match, the last one wins.
    if (line.rfind(u"Authorization: ", 0) == 0) authorization = line.substr(15);
  }
  // Pushed even when empty, so entry n belongs to recorded send n.
  sentAuthorizations.push_back(authorization);
}

int32_t FakeTransport::SetOptionA(int32_t value) noexcept {
  calls.push_back("SetOptionA");
  optionsA.push_back(value);
  return optionResult;
}

int32_t FakeTransport::SetOptionB(int32_t value) noexcept {
  calls.push_back("SetOptionB");
  optionsB.push_back(value);
  return optionResult;
}

int32_t FakeTransport::RemoveAllRequestHeaders() noexcept {
  calls.push_back("RemoveAllRequestHeaders");
  lines.clear();
  return 1;
}

int32_t FakeTransport::AddRequestHeader(const char16_t* name, const char16_t* value) noexcept {
  calls.push_back("AddRequestHeader");
  // The name is compared exactly, unlike in FindRequestHeader. A refused call is still logged but
  // adds no line.
  if (!refusedName.empty() && refusedName == name) return addFailure;
  // Nothing looks for an existing line, so adding a name twice leaves two lines.
  lines.push_back(std::u16string(name) + u": " + value);
  return 1;
}

// A missing header is not an error here: the result is still 1 and the null value tells the
// caller. Names match without regard to ASCII case, and the first matching line wins.
int32_t FakeTransport::FindRequestHeader(const char16_t* name, const char16_t** value) noexcept {
  calls.push_back("FindRequestHeader");
  *value = nullptr;
  for (const auto& line : lines) {
    const size_t colon = line.find(u':');
    if (colon != std::u16string::npos && SameName(Trimmed(line.substr(0, colon)), name)) {
      // The member keeps the text alive after the return. The other text getters of this object
      // reuse it, so a pointer handed out holds until the next of them stores its text.
      handedOut_ = Trimmed(std::u16string_view(line).substr(colon + 1));
      *value = handedOut_.c_str();
      return 1;
    }
  }
  return 1;
}

// Adds to the lines already present, so replacing them takes a RemoveAllRequestHeaders first.
// Empty lines are dropped: "A: 1\r\n\r\nB: 2" adds two lines.
int32_t FakeTransport::PutRequestHeaderBlock(const char16_t* block) noexcept {
  calls.push_back("PutRequestHeaderBlock");
  if (putResult != 1) return putResult;
  std::u16string_view rest(block);
  while (!rest.empty()) {
    const size_t end = rest.find(u"\r\n");
    const std::u16string_view line = rest.substr(0, end);
    if (!line.empty()) lines.emplace_back(line);
    // A last line without CRLF leaves end at npos; the substr above then took all that remained,
    // and the empty view ends the loop.
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 2);
  }
  return 1;
}

int32_t FakeTransport::GetRequestHeaderBlock(const char16_t** block) noexcept {
  calls.push_back("GetRequestHeaderBlock");
  // Block() returns a temporary, so it is stored before its pointer is handed out.
  handedOut_ = Block();
  *block = (handedOut_.empty() && emptyBlockIsNull) ? nullptr : handedOut_.c_str();
  return 1;
}

int32_t FakeTransport::SendBytes(const char16_t* method, const char16_t* url, const uint8_t* bytes,
                                 uint32_t count) noexcept {
  calls.push_back("SendBytes");
  // As the real transport: a count without bytes is refused, nothing sent.
  if (bytes == nullptr && count != 0) return kRefusedArgument;
  RecordSend();
  sentBytes.assign(reinterpret_cast<const char*>(bytes), count);
  lastMethod = method;
  lastUrl = url;
  return sendResult;
}

int32_t FakeTransport::SendText(const char16_t* method, const char16_t* url, const char16_t* text,
                                int32_t encoding) noexcept {
  calls.push_back("SendText");
  RecordSend();
  // A null pointer cannot be assigned to a string, so null text is recorded as empty.
  sentText = text != nullptr ? text : u"";
  sentEncoding = encoding;
  lastMethod = method;
  lastUrl = url;
  return sendResult;
}

// Leaves sentBytes and sentText from an earlier send in place; calls shows which kind of send came
// last.
int32_t FakeTransport::SendNoBody(const char16_t* method, const char16_t* url) noexcept {
  calls.push_back("SendNoBody");
  RecordSend();
  lastMethod = method;
  lastUrl = url;
  return sendResult;
}

int32_t FakeTransport::FindResponseHeader(const char16_t* name, const char16_t** value) noexcept {
  calls.push_back("FindResponseHeader");
  const auto found = responseHeaders.find(name);
  // Unlike a missing request header, this is a failure result, and *value is left untouched.
  if (found == responseHeaders.end()) return -1;
  handedOut_ = found->second;
  *value = handedOut_.c_str();
  return 1;
}

int32_t FakeTransport::GetResponseHeaderBlock(const char16_t** block) noexcept {
  calls.push_back("GetResponseHeaderBlock");
  handedOut_ = responseHeaderBlock;
  *block = handedOut_.c_str();
  return 1;
}

// The pointer leads into responseBody itself, so changing that field can invalidate it. A scripted
// failure leaves both outputs untouched. With nullResponseBody set, the count still gives the size
// of responseBody.
int32_t FakeTransport::GetResponseBytes(const uint8_t** bytes, uint32_t* count) noexcept {
  calls.push_back("GetResponseBytes");
  if (bytesResult != 1) return bytesResult;
  *bytes = nullResponseBody ? nullptr : reinterpret_cast<const uint8_t*>(responseBody.data());
  *count = static_cast<uint32_t>(responseBody.size());
  return 1;
}

int32_t FakeTransport::GetStatusCode() noexcept {
  calls.push_back("GetStatusCode");
  // Before any send this follows statusCode as it stands; afterwards it keeps the status taken at
  // the last send, even if the test changes statusCode.
  return sent_ ? lastStatus_ : statusCode;
}

int32_t FakeTransport::GetStatusText(const char16_t** text) noexcept {
  calls.push_back("GetStatusText");
  handedOut_ = statusText;
  *text = handedOut_.c_str();
  return 1;
}

void FakeTransport::DestroyClient() noexcept {
  World().events.push_back("transport.destroy");
  auto& transports = World().transports;
  // Unlisted before the delete, so World().transports keeps no pointer to a dead object.
  transports.erase(std::remove(transports.begin(), transports.end(), this), transports.end());
  delete this;
}

// The output belongs to the extractor and lasts until the next successful Decompress, FreeOutput
// or ReleaseExtractor. Input "abc" gives "unzipped:abc" with length 12. A scripted failure returns
// after logging the call and its method, leaving earlier output and the out-parameters as they
// were.
int32_t FakeExtractor::Decompress(const uint8_t* input, uint32_t inputLength,
                                  const uint8_t** output, uint32_t* outputLength,
                                  int32_t method) noexcept {
  World().events.push_back("extractor.decompress");
  World().decompressMethods.push_back(method);
  if (World().decompressResult != 1) return World().decompressResult;
  delete output_;
  output_ =
      new std::string("unzipped:" + std::string(reinterpret_cast<const char*>(input), inputLength));
  *output = reinterpret_cast<const uint8_t*>(output_->data());
  *outputLength = static_cast<uint32_t>(output_->size());
  return 1;
}

int32_t FakeExtractor::SetOutputLimit(uint32_t bytes) noexcept {
  World().outputLimits.push_back(bytes);
  return 1;
}

void FakeExtractor::FreeOutput() noexcept {
  World().events.push_back("extractor.free");
  delete output_;
  // Reset so that a later Decompress or ReleaseExtractor does not delete the same string again.
  output_ = nullptr;
}

void FakeExtractor::ReleaseExtractor() noexcept {
  World().events.push_back("extractor.release");
  delete output_;
  delete this;
}

// The payload becomes part of the event, so one comparison checks both content and order: bytes
// "ab" log "import.Import:ab".
int32_t FakeImport::Import(const uint8_t* bytes, uint32_t length) noexcept {
  World().events.push_back("import.Import:" +
                           std::string(reinterpret_cast<const char*>(bytes), length));
  return World().importResult;
}

int32_t FakeImport::Import2(const uint8_t* bytes, uint32_t length) noexcept {
  World().events.push_back("import.Import2:" +
                           std::string(reinterpret_cast<const char*>(bytes), length));
  return World().importResult;
}

void FakeImport::Release() noexcept {
  World().events.push_back("import.release");
  delete this;
}

// The text belongs to World() rather than to this object, so the pointer outlives Release but not
// a change of exportText. The call is logged even when the answer is null.
const char16_t* FakeExport::Answer(std::string call) {
  World().events.push_back("export." + call);
  return World().exportNull ? nullptr : World().exportText.c_str();
}

// The arguments are logged in order, as in "export.ExportD:1,2,3,4,5,6", so a swapped pair shows
// up in the event.
const char16_t* FakeExport::ExportD(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                    int32_t f) noexcept {
  return Answer("ExportD:" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) +
                "," + std::to_string(d) + "," + std::to_string(e) + "," + std::to_string(f));
}

const char16_t* FakeExport::ExportC(int32_t a, int32_t b, int32_t c) noexcept {
  return Answer("ExportC:" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
}

const char16_t* FakeExport::ExportA(int32_t a, int32_t b, int32_t c, int32_t d,
                                    int32_t e) noexcept {
  return Answer("ExportA:" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) +
                "," + std::to_string(d) + "," + std::to_string(e));
}

const char16_t* FakeExport::ExportB(int32_t a, int32_t b) noexcept {
  return Answer("ExportB:" + std::to_string(a) + "," + std::to_string(b));
}

void FakeExport::Release() noexcept {
  World().events.push_back("export.release");
  delete this;
}

// Calls go to the delegate's own list, so their order relative to World().events is not recorded.
const char16_t* FakeDelegate::Answer(std::string call) {
  calls.push_back(std::move(call));
  return exportNull ? nullptr : exportText.c_str();
}

int32_t FakeDelegate::ImportData(IDataBoundObject*, const uint8_t* bytes,
                                 uint32_t length) noexcept {
  calls.push_back("ImportData");
  // Copied by length, so zero bytes inside the data are kept.
  lastImported.assign(reinterpret_cast<const char*>(bytes), length);
  return importResult;
}

int32_t FakeDelegate::ImportData2(IDataBoundObject*, const uint8_t* bytes,
                                  uint32_t length) noexcept {
  calls.push_back("ImportData2");
  lastImported.assign(reinterpret_cast<const char*>(bytes), length);
  return importResult;
}

const char16_t* FakeDelegate::ExportObjectText(IDataBoundObject*) noexcept {
  return Answer("ExportObjectText");
}

const char16_t* FakeDelegate::ExportDataA(IDataBoundObject*, int32_t a, int32_t b, int32_t c,
                                          int32_t d, int32_t e) noexcept {
  return Answer("ExportDataA:" + std::to_string(a) + "," + std::to_string(b) + "," +
                std::to_string(c) + "," + std::to_string(d) + "," + std::to_string(e));
}

const char16_t* FakeDelegate::ExportDataB(IDataBoundObject*, int32_t a, int32_t b) noexcept {
  return Answer("ExportDataB:" + std::to_string(a) + "," + std::to_string(b));
}

const char16_t* FakeDelegate::ExportDataC(IDataBoundObject*, int32_t a, int32_t b,
                                          int32_t c) noexcept {
  return Answer("ExportDataC:" + std::to_string(a) + "," + std::to_string(b) + "," +
                std::to_string(c));
}

const char16_t* FakeDelegate::ExportDataD(IDataBoundObject*, int32_t a, int32_t b, int32_t c,
                                          int32_t d, int32_t e, int32_t f) noexcept {
  return Answer("ExportDataD:" + std::to_string(a) + "," + std::to_string(b) + "," +
                std::to_string(c) + "," + std::to_string(d) + "," + std::to_string(e) + "," +
                std::to_string(f));
}

}  // namespace RESTClient::test

extern "C" {

// The caller owns the object and ends it with ReleaseExtractor.
static RESTClient::IExtractor* FakeCreateExtractor() {
  RESTClient::test::World().events.push_back("extractor.create");
  return new RESTClient::test::FakeExtractor();
}

static RESTClient::IHttpClient* FakeCreateHttpClient() {
  using RESTClient::test::World;
  // Logged before the null switch is read, so a refused creation still appears in the events.
  World().events.push_back("transport.create");
  if (World().transportFactoryReturnsNull) return nullptr;
  auto* transport = new RESTClient::test::FakeTransport();
  // Appended at the back, where LastTransport looks.
  World().transports.push_back(transport);
  return transport;
}

static void* FakeCreateGridletInterface(RESTClient::IDataBoundObject*, int32_t mode) {
  using RESTClient::test::World;
  World().events.push_back("gridlet.create." + std::to_string(mode));
  if (World().gridletFactoryReturnsNull) return nullptr;
  // Mode 0 gives the import interface and mode 1 the export one; other modes are logged and get
  // null. The cast to the interface comes before the conversion to void*, because the receiver can
  // only cast back to the exact type that was stored.
  if (mode == 0)
    return static_cast<RESTClient::IGridletImport*>(new RESTClient::test::FakeImport());
  if (mode == 1)
    return static_cast<RESTClient::IGridletExport*>(new RESTClient::test::FakeExport());
  return nullptr;
}

}  // extern "C"

namespace RESTClient::test {
namespace {

// The context is the name given at registration, so "transport" logs "transport.load".
void RecordLoad(void* context) {
  World().events.push_back(std::string(static_cast<const char*>(context)) + ".load");
}

void RecordFree(void* context) {
  World().events.push_back(std::string(static_cast<const char*>(context)) + ".free");
}

// The cast to void* drops the signature, so whoever looks a symbol up must cast it back to the
// factory's own type.
const platform::ModuleSymbol kTransportSymbols[] = {
    {"CreateHttpClient", reinterpret_cast<void*>(&FakeCreateHttpClient)}};
const platform::ModuleSymbol kCompressionSymbols[] = {
    {"CreateExtractor", reinterpret_cast<void*>(&FakeCreateExtractor)}};
const platform::ModuleSymbol kGridletSymbols[] = {
    {"CreateGridletInterface", reinterpret_cast<void*>(&FakeCreateGridletInterface)}};

}  // namespace

namespace {
bool registered = false;
}  // namespace

bool FakeModulesRegistered() {
  return registered;
}

void RegisterFakeModules() {
  // The module keeps the handle of the transport module for the whole
  // process, so a registration is never replaced once made.
  if (registered) return;
  registered = true;
  // Static because the load and free callbacks read these names after this function has returned,
  // and not const because the context is a plain void*.
  static char transportName[] = "transport";
  static char gridletName[] = "gridlet";
  static char compressionName[] = "compression";
  // A symbol count of 0 registers the file name with no CreateHttpClient in it, which scripts a
  // module that lacks its entry point.
  const platform::ModuleRegistration transport{u"tqhttpclient190.dll",
                                               kTransportSymbols,
                                               World().registerTransportEntry ? 1u : 0u,
                                               &RecordLoad,
                                               &RecordFree,
                                               transportName};
  platform::RegisterModule(transport);
  if (World().registerCompressionModule) {
    const platform::ModuleRegistration compression{
        u"tqcompression190.dll", kCompressionSymbols, 1u, &RecordLoad, &RecordFree,
        compressionName};
    platform::RegisterModule(compression);
  }
  // With this switch off the file name is not registered at all, a different case from
  // registerGridletEntry, which keeps the module but empties its symbol table.
  if (World().registerGridletModule) {
    const platform::ModuleRegistration gridlet{
        u"tqgridlet190.dll", kGridletSymbols, World().registerGridletEntry ? 1u : 0u,
        &RecordLoad,         &RecordFree,     gridletName};
    platform::RegisterModule(gridlet);
  }
}

}  // namespace RESTClient::test
