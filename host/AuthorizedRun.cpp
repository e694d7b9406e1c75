// A request with --token-url: sent through the module's token-authorized
// sends, which obtain a token for the token request and put it into the
// Authorization header. A body goes out as UTF-8 text; the response body
// is read as UTF-8 (UTF-16 with a byte order mark).
#include <optional>
#include <string>

#include "BodySource.h"
#include "ClientResponse.h"
#include "ClientSetup.h"
#include "CommandFailure.h"
#include "ModuleLoader.h"
#include "RunContext.h"
#include "StatusMessages.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::host {

namespace {

constexpr int32_t kHttpUnauthorized = 401;

// The response body as UTF-8 text; empty for an empty body.
std::string ResponseText(IRestClient& client) {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  const int32_t read = client.GetResponseBody(&bytes, &length);
  if (read != kStatusSuccess) {
    throw CommandFailure(ExitCodeForStatus(read),
                         DescribeFailure(read, FailureContext::kAuthorizedRequest));
  }
  if (length == 0) return std::string();
  const char16_t* text = nullptr;
  if (client.GetResponseText(&text) != kStatusSuccess || text == nullptr) {
    throw CommandFailure(kExitModule,
                         "the response body cannot be decoded (with --token-url it is read as "
                         "UTF-8, or as UTF-16 after a byte order mark)");
  }
  return FormatBody(text);
}

}  // namespace

void RunAuthorizedRequest(const RunContext& run, TokenRequest& tokenRequest) {
  IRestClient& client = run.client;
  const RequestOptions& options = run.options;
  const std::optional<std::u16string> body =
      options.body ? std::optional(LoadBody(*options.body)) : std::nullopt;
  ApplyTransportOptions(client, options);
  AddHeaders(client, options);

  const int32_t status =
      body
          ? client.AuthorizedSendText(options.method.c_str(), options.url.c_str(), body->c_str(),
                                      EncodingUtf8, &tokenRequest)
          : client.AuthorizedSendNoBody(options.method.c_str(), options.url.c_str(), &tokenRequest);
  const ResponseHead head = ReadResponseHead(client);
  const bool responseArrived = head.statusCode > 0;
  if (responseArrived) Write(run.out, FormatResponseHead(head, options.includeHeaders));
  if (status != kStatusSuccess) {
    if (status == kStatusNoAccessToken) {
      RequireComponent(run.moduleFolder, kOAuthComponentFile, "OAuth component");
    }
    throw CommandFailure(ExitCodeForStatus(status),
                         DescribeFailure(status, FailureContext::kAuthorizedRequest));
  }
  if (head.statusCode == kHttpUnauthorized) {
    throw CommandFailure(kExitModule,
                         "the server refused the access token from --token-url (401; check "
                         "--scope, and that the token endpoint serves this server)");
  }
  Write(run.out, ResponseText(client));
}

}  // namespace RESTClient::host
