// The libcurl backend of TokenEndpoint.h (Linux), the only file of the
// component that includes libcurl. Every call uses an easy handle of its
// own, so no connection, cookie or credential outlives one token exchange.
#include <curl/curl.h>

#include <memory>
#include <new>

#include "OAuthGuard.h"
#include "TokenEndpoint.h"
#include "curlsupport/CurlCaLocations.h"
#include "curlsupport/CurlFailureKind.h"
#include "curlsupport/CurlGlobalInit.h"
#include "curlsupport/CurlHandles.h"
#include "curlsupport/CurlHeaderLine.h"
#include "curlsupport/CurlTlsVersion.h"
#include "curlsupport/CurlTrace.h"
#include "restclient/OAuthFailure.h"

namespace RESTClient::oauth {

namespace {

using curlsupport::EasyHandle;
using curlsupport::SlistHandle;

// The write callback's state for one transfer. `body` borrows the caller's answer string; the
// flags keep why the callback stopped, since libcurl reports CURLE_WRITE_ERROR in both cases.
struct Transfer {
  std::string* body = nullptr;
  bool tooLarge = false;
  bool outOfMemory = false;
};

// libcurl may call this many times for one body; a return value other than `total` aborts the
// transfer.
size_t OnBodyBytes(char* data, size_t size, size_t count, void* userData) noexcept {
  auto& transfer = *static_cast<Transfer*>(userData);
  const size_t total = size * count;
  // The limit is compared by subtraction, which cannot wrap because the stored size never passes
  // kOAuthAnswerLimit. With 10 bytes left, a piece of 10 is stored and a piece of 11 is refused
  // whole.
  if (total > kOAuthAnswerLimit - transfer.body->size()) {
    transfer.tooLarge = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  // An exception must not unwind through libcurl's C frames, so a failed append becomes false
  // here.
  const bool appended = GuardedOr(false, [&] {
    transfer.body->append(data, total);
    return true;
  });
  if (!appended) {
    transfer.outOfMemory = true;
    return 0;
  }
  return total;
}

// The code alone cannot tell why OnBodyBytes stopped a transfer, so PostToTokenEndpoint refines
// this result from the flags in Transfer. The last return covers a value outside the enumeration.
int32_t MapCurlCode(CURLcode code) noexcept {
  using curlsupport::CurlFailureKind;
  switch (curlsupport::KindOf(code)) {
    case CurlFailureKind::kNone:
      return 1;
    case CurlFailureKind::kDnsFailed:
      return kOAuthDnsFailed;
    case CurlFailureKind::kConnectFailed:
      return kOAuthConnectFailed;
    case CurlFailureKind::kTlsFailed:
      return kOAuthTlsFailed;
    case CurlFailureKind::kTimedOut:
      return kOAuthTimedOut;
    case CurlFailureKind::kFileSizeExceeded:
      return kOAuthAnswerTooLarge;
    case CurlFailureKind::kMalformedUrl:
    case CurlFailureKind::kUnsupportedProtocol:
      return kOAuthBadTokenLocation;
    case CurlFailureKind::kReceiveFailed:
    case CurlFailureKind::kConnectionLost:
      return kOAuthConnectionLost;
    case CurlFailureKind::kOutOfMemory:
      return kOAuthOutOfMemory;
    case CurlFailureKind::kTooManyRedirects:  // redirects are not followed
    case CurlFailureKind::kWeirdServerReply:
    case CurlFailureKind::kBadFunctionArgument:
    case CurlFailureKind::kOther:
      return kOAuthTransportFailed;
  }
  return kOAuthTransportFailed;
}

// The caller's lines, then "Expect:" so that libcurl adds no
// "Expect: 100-continue" of its own. libcurl's form for "Name:" with an
// empty value is "Name;".
bool BuildHeaderList(const std::vector<NamedText>& headers, SlistHandle& list) {
  std::string line;
  for (const NamedText& header : headers) {
    curlsupport::FormatHeaderLine(header.name, header.value, line);
    if (!curlsupport::AppendLine(list, line.c_str())) return false;
  }
  return curlsupport::AppendLine(list, "Expect:");
}

// libcurl keeps pointers to `errorText`, `transfer`, `headers` and the bytes of `request.body`
// instead of copying them, so all four must stay alive and unchanged until the transfer ends. The
// explicit body size keeps libcurl from measuring the body with strlen, which would stop at a NUL
// byte.
CURLcode SetUp(CURL* h, const EndpointRequest& request, curl_slist* headers,
               const curlsupport::CaLocations& caLocations, curlsupport::CurlTrace& trace,
               Transfer& transfer, char* errorText) noexcept {
  CURLcode rc = CURLE_OK;
  // Keeps the first failure: later options are still applied, but their results cannot overwrite
  // it.
  auto set = [&rc](CURLcode result) {
    if (rc == CURLE_OK) rc = result;
  };
  set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText));
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(h, CURLOPT_SSLVERSION, curlsupport::CurlSslVersion(request.secureProtocol)));
  set(curlsupport::ApplyCaLocations(h, caLocations));
  set(trace.Attach(h));
  set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT,
                       static_cast<long>(request.connectTimeoutSeconds)));
  set(curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds)));
  set(curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kOAuthAnswerLimit)));
  set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBodyBytes));
  set(curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer));
  set(curl_easy_setopt(h, CURLOPT_URL, request.url.c_str()));
  set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers));
  set(curl_easy_setopt(h, CURLOPT_POST, 1L));
  set(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size())));
  set(curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str()));
  return rc;
}

}  // namespace

int32_t PostToTokenEndpoint(const EndpointRequest& request, EndpointAnswer& answer) noexcept {
  answer.status = 0;
  answer.body.clear();
  if (curlsupport::CurlGlobalInitOnce() != CURLE_OK) return kOAuthFailed;
  // Read for each token request, as the environment has them now; declared
  // before the handle, whose connection reports to the trace until it ends.
  const trace::TraceFile traceFile = trace::TraceFile::FromEnvironment();
  curlsupport::CurlTrace trace(traceFile);
  curlsupport::CaLocations caLocations;
  if (!GuardedOr(false, [&] {
        caLocations = curlsupport::ReadCaLocations();
        return true;
      })) {
    return kOAuthOutOfMemory;
  }
  EasyHandle handle(curl_easy_init());
  if (!handle) return kOAuthFailed;
  SlistHandle headers;
  const bool built = GuardedOr(false, [&] { return BuildHeaderList(request.headers, headers); });
  if (!built) return kOAuthOutOfMemory;

  Transfer transfer;
  transfer.body = &answer.body;
  char errorText[CURL_ERROR_SIZE] = {0};
  CURLcode rc =
      SetUp(handle.get(), request, headers.get(), caLocations, trace, transfer, errorText);
  // The request is sent only when every option was accepted; otherwise it could go out without,
  // say, peer verification or a time-out. A set-up failure passes through the same mapping as a
  // transfer failure.
  if (rc == CURLE_OK) rc = curl_easy_perform(handle.get());
  int32_t result = MapCurlCode(rc);
  // libcurl may leave the buffer empty, in which case there is no detail to trace.
  if (result == kOAuthTlsFailed && errorText[0] != '\0') {
    traceFile.Append(trace::kTlsFailedFact, errorText);
  }
  // These checks must follow MapCurlCode, whose result they replace, and precede the success test.
  // CURLOPT_MAXFILESIZE_LARGE can refuse a body whose announced length is too large; a body
  // without an announced length is caught by the callback, and so ends up here.
  if (rc == CURLE_WRITE_ERROR && transfer.tooLarge) result = kOAuthAnswerTooLarge;
  if (rc == CURLE_WRITE_ERROR && transfer.outOfMemory) result = kOAuthOutOfMemory;
  // Success means that an HTTP answer arrived, whatever its status: a 302 or a 400 also gets here
  // with its body.
  if (result == 1) {
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int32_t>(status);
  } else {
    // The callback wrote straight into the caller's string, so a broken transfer may have left
    // part of a body there. The status is still 0 from the start of the call.
    answer.body.clear();
  }
  return result;
}

}  // namespace RESTClient::oauth
