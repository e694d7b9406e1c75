// Scripted stand-ins for the components, registered with the platform loader
// as in-process modules so that the real module loads them by file name.
// Every operation that matters is written to one event log, so tests can
// check exact calls and their order.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "module/components/IExtractor.h"
#include "module/components/IGridletInterface.h"
#include "module/components/IHttpClient.h"
#include "restclient/IRestClientDelegate.h"

namespace RESTClient::test {

// The request headers as raw lines, the way a transport keeps them.
class FakeTransport final : public IHttpClient {
 public:
  // What the real transport answers for an argument it refuses.
  static constexpr int32_t kRefusedArgument = -107;

  // --- script ---
  std::vector<std::u16string> lines;  // current request header lines
  std::u16string refusedName;         // AddRequestHeader of it fails
  int32_t addFailure = -106;          // ... with this result
  int32_t putResult = 1;
  bool emptyBlockIsNull = false;  // GetRequestHeaderBlock hands out null
  int32_t sendResult = 1;
  int32_t statusCode = 200;
  std::u16string statusText = u"OK";
  std::map<std::u16string, std::u16string> responseHeaders;  // exact names
  std::u16string responseHeaderBlock;
  std::string responseBody;
  bool nullResponseBody = false;  // GetResponseBytes hands out a null pointer
  int32_t bytesResult = 1;        // result of GetResponseBytes
  int32_t optionResult = 1;
  std::deque<int32_t> statusQueue;  // the status of each next send, then statusCode

  // --- record ---
  std::vector<std::string> calls;  // operation names in order
  std::u16string lastMethod, lastUrl;
  std::string sentBytes;    // SendBytes
  std::u16string sentText;  // SendText
  int32_t sentEncoding = -1;
  std::vector<std::u16string> sentAuthorizations;  // "" when a send had none
  std::vector<int32_t> optionsA, optionsB;

  std::u16string Block() const;

  int32_t Reserved0() noexcept override { return -1; }
  int32_t SetOptionA(int32_t value) noexcept override;
  int32_t Reserved2() noexcept override { return -1; }
  int32_t SetOptionB(int32_t value) noexcept override;
  int32_t Reserved4() noexcept override { return -1; }
  int32_t Reserved5() noexcept override { return -1; }
  int32_t Reserved6() noexcept override { return -1; }
  int32_t Reserved7() noexcept override { return -1; }
  int32_t RemoveAllRequestHeaders() noexcept override;
  int32_t AddRequestHeader(const char16_t* name, const char16_t* value) noexcept override;
  int32_t FindRequestHeader(const char16_t* name, const char16_t** value) noexcept override;
  int32_t PutRequestHeaderBlock(const char16_t* block) noexcept override;
  int32_t GetRequestHeaderBlock(const char16_t** block) noexcept override;
  int32_t SendBytes(const char16_t* method, const char16_t* url, const uint8_t* bytes,
                    uint32_t count) noexcept override;
  int32_t SendText(const char16_t* method, const char16_t* url, const char16_t* text,
                   int32_t encoding) noexcept override;
  int32_t SendNoBody(const char16_t* method, const char16_t* url) noexcept override;
  int32_t Reserved16() noexcept override { return -1; }
  int32_t Reserved17() noexcept override { return -1; }
  int32_t Reserved18() noexcept override { return -1; }
  int32_t Reserved19() noexcept override { return -1; }
  int32_t FindResponseHeader(const char16_t* name, const char16_t** value) noexcept override;
  int32_t GetResponseHeaderBlock(const char16_t** block) noexcept override;
  int32_t GetResponseBytes(const uint8_t** bytes, uint32_t* count) noexcept override;
  int32_t Reserved23() noexcept override { return -1; }
  int32_t Reserved24() noexcept override { return -1; }
  int32_t Reserved25() noexcept override { return -1; }
  int32_t Reserved26() noexcept override { return -1; }
  int32_t GetStatusCode() noexcept override;
  int32_t GetStatusText(const char16_t** text) noexcept override;
  int32_t SetResponseLimit(uint32_t) noexcept override { return 1; }
  void DestroyClient() noexcept override;

 private:
  void RecordSend();
  int32_t lastStatus_ = 0;  // the status of the last send
  bool sent_ = false;
  std::u16string handedOut_;  // the text of the last out-pointer
};

// A compression component that "decompresses" by prefixing "unzipped:".
class FakeExtractor final : public IExtractor {
 public:
  int32_t Decompress(const uint8_t* input, uint32_t inputLength, const uint8_t** output,
                     uint32_t* outputLength, int32_t method) noexcept override;
  int32_t SetOutputLimit(uint32_t bytes) noexcept override;
  int32_t Reserved2() noexcept override { return -1; }
  int32_t Reserved3() noexcept override { return -1; }
  int32_t Reserved4() noexcept override { return -1; }
  int32_t Reserved5() noexcept override { return -1; }
  int32_t Reserved6() noexcept override { return -1; }
  int32_t Reserved7() noexcept override { return -1; }
  int32_t Reserved8() noexcept override { return -1; }
  int32_t Reserved9() noexcept override { return -1; }
  void FreeOutput() noexcept override;
  int32_t Reserved11() noexcept override { return -1; }
  void ReleaseExtractor() noexcept override;

 private:
  std::string* output_ = nullptr;
};

// Import and export interfaces of a scripted data-bound object component.
class FakeImport final : public IGridletImport {
 public:
  int32_t Reserved0() noexcept override { return -1; }
  int32_t Import(const uint8_t* bytes, uint32_t length) noexcept override;
  int32_t Import2(const uint8_t* bytes, uint32_t length) noexcept override;
  void Release() noexcept override;
};

class FakeExport final : public IGridletExport {
 public:
// clang-format off
#define RESERVED(n) const char16_t* Reserved##n() noexcept override { return nullptr; }
  RESERVED(0)
  RESERVED(1)
  RESERVED(2)
  RESERVED(3)
  RESERVED(4)
  RESERVED(5)
  RESERVED(6)
  RESERVED(7)
  RESERVED(8)
  RESERVED(9)
  RESERVED(10)
  RESERVED(11)
  RESERVED(12)
  RESERVED(13)
  RESERVED(14)
  RESERVED(16)
  RESERVED(17)
  RESERVED(18)
  RESERVED(19)
  RESERVED(20)
  RESERVED(21)
  RESERVED(22)
  RESERVED(23)
  RESERVED(24)
  RESERVED(27)
  RESERVED(29)
  RESERVED(30)
  RESERVED(31)
  RESERVED(32)
  RESERVED(33)
  RESERVED(34)
  RESERVED(35)
  RESERVED(36)
  RESERVED(37)
  RESERVED(38)
  RESERVED(39)
  RESERVED(40)
  RESERVED(41)
  RESERVED(42)
  RESERVED(43)
  RESERVED(44)
  RESERVED(45)
#undef RESERVED
  // clang-format on
  const char16_t* ExportD(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) noexcept override;
  const char16_t* ExportC(int32_t, int32_t, int32_t) noexcept override;
  const char16_t* ExportA(int32_t, int32_t, int32_t, int32_t, int32_t) noexcept override;
  const char16_t* ExportB(int32_t, int32_t) noexcept override;
  void Release() noexcept override;

 private:
  const char16_t* Answer(std::string call);
};

// A host delegate that records its calls.
class FakeDelegate final : public IRestClientDelegate {
 public:
  std::vector<std::string> calls;
  std::string lastImported;
  int32_t importResult = 42;
  std::u16string exportText = u"delegate text";
  bool exportNull = false;

  int32_t ImportData(IDataBoundObject*, const uint8_t* bytes, uint32_t length) noexcept override;
  int32_t ImportData2(IDataBoundObject*, const uint8_t* bytes, uint32_t length) noexcept override;
  const char16_t* ExportObjectText(IDataBoundObject*) noexcept override;
  const char16_t* ExportDataA(IDataBoundObject*, int32_t, int32_t, int32_t, int32_t,
                              int32_t) noexcept override;
  const char16_t* ExportDataB(IDataBoundObject*, int32_t, int32_t) noexcept override;
  const char16_t* ExportDataC(IDataBoundObject*, int32_t, int32_t, int32_t) noexcept override;
  const char16_t* ExportDataD(IDataBoundObject*, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t) noexcept override;

 private:
  const char16_t* Answer(std::string call);
};

// What the fake modules do and what happened to them, for the whole process.
struct FakeWorld {
  std::vector<std::string> events;         // "transport.create", "gridlet.free" ...
  std::vector<FakeTransport*> transports;  // live fake transports, in order made
  bool transportFactoryReturnsNull = false;
  bool registerTransportEntry = true;  // false: the module lacks CreateHttpClient
  bool registerGridletModule = true;
  bool registerGridletEntry = true;  // false: the module lacks CreateGridletInterface
  // false: the module finds the real compression component on disk.
  bool registerCompressionModule = true;
  int32_t decompressResult = 1;        // what FakeExtractor::Decompress answers
  std::vector<uint32_t> outputLimits;  // FakeExtractor::SetOutputLimit calls
  bool gridletFactoryReturnsNull = false;
  int32_t importResult = 7;  // what FakeImport answers
  std::u16string exportText = u"exported";
  bool exportNull = false;  // FakeExport answers null
  std::vector<int32_t> decompressMethods;

  FakeTransport& LastTransport() { return *transports.back(); }
};

FakeWorld& World();

// How often the module check was asked before the tests began: never, as
// the module does no work while it loads.
uint64_t ModuleChecksBeforeTests();

// Registers the fake transport and data-bound object modules, once per
// process: World()'s registration switches count only before the first call.
void RegisterFakeModules();
// Whether RegisterFakeModules has run in this process.
bool FakeModulesRegistered();

}  // namespace RESTClient::test
