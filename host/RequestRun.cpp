/*
 * Carries out one command: RunCommand bundles its arguments into a RunContext, prepares a token
 * request when the options ask for one, and picks the path by output mode. The token, table and
 * JSON modes return from the switch, while kResponse goes on to an authorized or a plain request.
 * RunPlainRequest loads the body, sets up the client, sends, and prints the response head before
 * the body or throws CommandFailure.
 */
#include "RequestRun.h"

#include <optional>
#include <string>

#include "BodySource.h"
#include "ClientResponse.h"
#include "ClientSetup.h"
#include "CommandFailure.h"
#include "RunContext.h"
#include "StatusMessages.h"
#include "TokenRequestSetup.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {

void RunPlainRequest(const RunContext& run) {
  IRestClient& client = run.client;
  const RequestOptions& options = run.options;
  // Read before anything goes out, so that a bad body file sends nothing.
  const std::optional<std::u16string> body =
      options.body ? std::optional(LoadBody(*options.body)) : std::nullopt;
  ApplyTransportOptions(client, options);
  AddHeaders(client, options);
  ApplyBearerToken(client, run.credentials);

  const char16_t* text = nullptr;
  // An empty body file still yields an engaged optional, so it goes through SendRequestWithBody;
  // without a body option the other send is used.
  const int32_t status =
      body ? client.SendRequestWithBody(options.method.c_str(), options.url.c_str(), body->c_str(),
                                        &text)
           : client.SendRequestWithoutBody(options.method.c_str(), options.url.c_str(), &text);
  // The text is the client's until its next response text; take it first.
  const std::string bodyText = status == kStatusSuccess ? FormatBody(text) : std::string();

  // A transport that failed holds no response: its status is then 0.
  const ResponseHead head = ReadResponseHead(client);
  const bool responseArrived = head.statusCode > 0;
  // Written before the status is checked, so that a response whose body cannot be decoded still
  // shows its status line ahead of the failure.
  if (responseArrived) Write(run.out, FormatResponseHead(head, options.includeHeaders));
  if (status != kStatusSuccess) {
    throw CommandFailure(ExitCodeForStatus(status),
                         DescribeFailure(status, responseArrived ? FailureContext::kResponse
                                                                 : FailureContext::kRequest));
  }
  Write(run.out, bodyText);
}

void RunCommand(IRestClient& client, const RequestOptions& options, const Credentials& credentials,
                const std::string& moduleFolder, std::FILE* out) {
  const RunContext run{client, options, credentials, moduleFolder, out};
  WarnAboutOldTls(options);
  // Declared out here because the switch and the last branch both read it. It stays empty without
  // options.token, so kToken requires that option to be set.
  std::optional<TokenRequest> tokenRequest;
  if (options.token) {
    DescribeTokenRequest(options, *options.token, credentials, tokenRequest.emplace());
  }
  switch (options.output) {
    case OutputMode::kToken:
      RunTokenRequest(run, *tokenRequest);
      return;
    case OutputMode::kTable:
    case OutputMode::kJson:
      RunTableRetrieval(run, tokenRequest ? &*tokenRequest : nullptr);
      return;
    case OutputMode::kResponse:
      break;
  }
  if (tokenRequest) {
    RunAuthorizedRequest(run, *tokenRequest);
  } else {
    RunPlainRequest(run);
  }
}

}  // namespace RESTClient::host
