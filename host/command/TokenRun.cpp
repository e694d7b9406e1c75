// --token: one token request through the module, and the access token it
// gives printed on stdout (a submission with --token-url obtains its token
// the same way). This is the one output of restclient that holds
// a secret, on purpose: for scripts that pass it on.
#include "ClientResponse.h"
#include "CommandFailure.h"
#include "ElapsedIndicator.h"
#include "LibraryFiles.h"
#include "ModuleLoader.h"
#include "RunContext.h"
#include "StatusMessages.h"
#include "TokenFailure.h"
#include "Utf8.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {

std::u16string ObtainAccessToken(const RunContext& run, TokenRequest& tokenRequest) {
  const char16_t* token = nullptr;
  const int32_t status = WithElapsedIndicator(
      run.showsElapsedTime, [&] { return run.client.RequestAccessToken(&tokenRequest, &token); });
  const std::vector<trace::Fact> facts = run.trace.take();
  run.verbose.facts(facts);
  if (status == kStatusSuccess && token != nullptr && token[0] != 0) return token;
  if (status == kStatusSuccess) {
    throw CommandFailure(kExitModule, "the token endpoint answered an empty access token");
  }
  if (status == kStatusFailed) {
    RequireComponent(run.moduleFolder, kOAuthComponentFile, "OAuth component");
  }
  throw CommandFailure(ExitCodeForStatus(status),
                       DescribeTokenFailure(status, FailureContext::kTokenRequest, facts));
}

void RunTokenRequest(const RunContext& run, TokenRequest& tokenRequest) {
  Write(run.out, Utf8FromUtf16(ObtainAccessToken(run, tokenRequest)) + "\n");
}

}  // namespace RESTClient::host
