#include "RequestRun.h"

#include <optional>
#include <string>

#include "BodySource.h"
#include "CommandFailure.h"
#include "Diagnostics.h"
#include "Quoted.h"
#include "ResponseOutput.h"
#include "StatusMessages.h"
#include "httpclient/TransportFailure.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {

namespace {

WideString Wide(std::u16string_view text) {
  return WideString(text.data(), text.size());
}

void Write(std::FILE* out, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

void ApplyTransportOptions(IRestClient& client, const RequestOptions& options) {
  if (options.timeoutSeconds) {
    const int32_t status = client.SetTransportOptionB(*options.timeoutSeconds);
    if (status != kStatusSuccess) {
      throw CommandFailure(kExitModule, "--timeout refused: " + DescribeStatus(status));
    }
  }
  if (options.tlsMinimum) {
    if (*options.tlsMinimum == kTlsMinimum10 || *options.tlsMinimum == kTlsMinimum11) {
      ReportWarning("TLS " + *options.tlsMinimumName +
                    " is deprecated (RFC 8996); allow it only for an old server you trust");
    }
    const int32_t status = client.SetTransportOptionA(*options.tlsMinimum);
    if (status != kStatusSuccess) {
      throw CommandFailure(kExitModule, "--tls-min refused: " + DescribeStatus(status));
    }
  }
}

void AddHeaders(IRestClient& client, const std::vector<HeaderArgument>& headers) {
  for (const HeaderArgument& header : headers) {
    const int32_t status = client.SetRequestHeader(Wide(header.name), Wide(header.value), 0);
    if (status == kStatusSuccess) continue;
    throw UsageError("-H " + Quoted(header.written) +
                     " refused: " + DescribeFailure(status, false));
  }
}

ResponseHead ReadResponseHead(IRestClient& client) {
  ResponseHead head;
  head.statusCode = client.GetResponseStatusCode();
  const WideString& statusText = client.GetResponseStatusText();
  head.statusText.assign(statusText.data(), statusText.size());
  const WideString& headerBlock = client.GetResponseHeaders();
  head.headerBlock.assign(headerBlock.data(), headerBlock.size());
  return head;
}

}  // namespace

void RunRequest(IRestClient& client, const RequestOptions& options, std::FILE* out) {
  // Read before anything goes out, so that a bad body file sends nothing.
  const std::optional<std::u16string> body =
      options.body ? std::optional(LoadBody(*options.body)) : std::nullopt;
  ApplyTransportOptions(client, options);
  AddHeaders(client, options.headers);

  const char16_t* text = nullptr;
  const int32_t status =
      body ? client.SendRequestWithBody(options.method.c_str(), options.url.c_str(), body->c_str(),
                                        &text)
           : client.SendRequestWithoutBody(options.method.c_str(), options.url.c_str(), &text);
  // The text is the client's until its next response text; take it first.
  const std::string bodyText = status == kStatusSuccess ? FormatBody(text) : std::string();

  // A transport that failed holds no response: its status is then 0.
  const ResponseHead head = ReadResponseHead(client);
  const bool responseArrived = head.statusCode > 0;
  if (responseArrived) Write(out, FormatResponseHead(head, options.includeHeaders));
  if (status != kStatusSuccess) {
    throw CommandFailure(ExitCodeForStatus(status), DescribeFailure(status, responseArrived));
  }
  Write(out, bodyText);
}

}  // namespace RESTClient::host
