// What every kind of run works with, and the runs themselves: a request
// (plain, authorized with a token for --token-url, or a submission of
// --submit), --token, and --table / --json. Each prints to `out` and throws
// CommandFailure when it fails; what arrived of a response is printed
// before.
#pragma once

#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "ComponentTrace.h"
#include "Credentials.h"
#include "TokenRequest.h"
#include "VerboseLog.h"
#include "restclient/IRestClient.h"

namespace RESTClient::host {

struct RunContext {
  IRestClient& client;
  const RequestOptions& options;
  const Credentials& credentials;
  std::string moduleFolder;  // where the module's components lie
  std::FILE* out;
  const VerboseLog& verbose;
  ComponentTrace& trace;
  bool showsElapsedTime;  // ElapsedIndicator.h, around each blocking operation
};

// `tokenRequest` is null without --token-url.
void RunRequest(const RunContext& run, TokenRequest* tokenRequest);
void RunTokenRequest(const RunContext& run, TokenRequest& tokenRequest);
void RunTableRetrieval(const RunContext& run, TokenRequest* tokenRequest);

// A fresh access token through RequestAccessToken; throws CommandFailure
// when none comes.
std::u16string ObtainAccessToken(const RunContext& run, TokenRequest& tokenRequest);

}  // namespace RESTClient::host
