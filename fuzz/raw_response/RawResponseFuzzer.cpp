// Raw response bytes through the module: the input is the whole answer of
// a loopback server (status line, headers, body, as sent, then the end of
// the connection) to one SendRequestWithoutBody of a real client with its
// real transport and components. The server and the client are made once
// and kept for every input.
//
// Checked: the send gives 1 or a failure value that the module or the
// transport publishes; it writes its out pointer (null on failure); a
// failed exchange leaves no response (status 0); a successful one has a
// status of 100 to 999 and readable headers, body and text; and the same
// client's next request, to a well-formed answer, succeeds.
//
// Every connection the client makes, to any host a redirect names, goes
// through the server itself as the proxy (http_proxy, https_proxy,
// all_proxy; no no_proxy), so nothing leaves this process's server. The
// client's gzip output limit is 4 MiB, so that one input stays fast.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "OneAnswerServer.h"
#include "restclient/GzipOutputLimit.h"
#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "restclient/TransportFailure.h"
#include "support/FuzzCheck.h"

namespace {

using namespace RESTClient;

constexpr size_t kMaxInput = 1 << 20;
constexpr char kFineAnswer[] =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\nfine";
constexpr char16_t kUnwritten[] = u"unwritten";

// What a send may answer besides 1: the module's own failures after an
// exchange, and the transport's exchange failures.
bool IsKnownFailure(int32_t result) {
  switch (result) {
    case kStatusDecompressionFailed:
    case kStatusGzipOutputTooLarge:
    case kStatusGzipExpansionTooLarge:
    case kStatusConversionFailed:
    case kStatusInvalidCharset:
      return true;
    case kTransportInvalidHeader:
    case kTransportInvalidArgument:
    case kTransportHeaderNotFound:
      return false;  // about the request or the lookups, never the answer
    default:
      return result != 1 && TransportFailureText(result) != nullptr;
  }
}

bool IsTransportFailure(int32_t result) {
  return result != 1 && TransportFailureText(result) != nullptr;
}

struct Session {
  fuzz::OneAnswerServer server;
  IRestClient* client = nullptr;
  std::u16string url;

  Session() {
    const std::string proxy = "http://127.0.0.1:" + std::to_string(server.port());
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
      setenv(name, proxy.c_str(), 1);
    }
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    setenv("RESTCLIENT_GZIP_OUTPUT_LIMIT", "4194304", 1);
    client = CreateRestClient();
    FUZZ_CHECK(client != nullptr);
    FUZZ_CHECK(client->ClearRequestHeaders() == kStatusSuccess);    // the transport loaded
    FUZZ_CHECK(client->SetTransportOptionB(10) == kStatusSuccess);  // no input may hang a run
    const std::string ascii = "http://127.0.0.1:" + std::to_string(server.port()) + "/raw";
    url.assign(ascii.begin(), ascii.end());
  }
  ~Session() { client->Destroy(); }
};

Session& TheSession() {
  static Session session;
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  Session& session = TheSession();
  IRestClient& client = *session.client;

  session.server.setAnswer(std::string(reinterpret_cast<const char*>(data), size));
  const char16_t* out = kUnwritten;
  const int32_t result = client.SendRequestWithoutBody(u"GET", session.url.c_str(), &out);
  FUZZ_CHECK(result == kStatusSuccess || IsKnownFailure(result));
  FUZZ_CHECK(out != kUnwritten);
  if (result == kStatusSuccess) {
    const int32_t status = client.GetResponseStatusCode();
    FUZZ_CHECK(status >= 100 && status <= 999);
    client.GetResponseHeaders();
    client.GetResponseStatusText();
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    FUZZ_CHECK(client.GetResponseBody(&bytes, &length) == kStatusSuccess);
    FUZZ_CHECK(bytes != nullptr || length == 0);
    const char16_t* text = nullptr;
    const int32_t decoded = client.GetResponseText(&text);
    FUZZ_CHECK(decoded == kStatusSuccess || decoded == kStatusFailed);
  } else {
    FUZZ_CHECK(out == nullptr);
    if (IsTransportFailure(result)) FUZZ_CHECK(client.GetResponseStatusCode() == 0);
  }

  session.server.setAnswer(kFineAnswer);
  out = nullptr;
  FUZZ_CHECK(client.SendRequestWithoutBody(u"GET", session.url.c_str(), &out) == kStatusSuccess);
  FUZZ_CHECK(client.GetResponseStatusCode() == 200);
  FUZZ_CHECK(out != nullptr && std::u16string(out) == u"fine");
  return 0;
}
