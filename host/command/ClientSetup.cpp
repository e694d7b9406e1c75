/*
 * Puts the command's settings on a client before it sends: transport options, headers, and Basic
 * or bearer credentials. A setting that was not given is skipped, leaving the client as it was,
 * and a refused one throws CommandFailure. Transport refusals end with kExitModule, refused
 * headers and credentials with a usage error. SetConnectTimeout differs from the rest: it sets an
 * environment variable instead of calling a client, so it must run before the transport is made.
 */
#include "ClientSetup.h"

#include "ClientResponse.h"
#include "CommandFailure.h"
#include "CredentialHeaders.h"
#include "Diagnostics.h"
#include "OutgoingHeaders.h"
#include "ProgramStart.h"
#include "StatusMessages.h"
#include "Utf8.h"
#include "restclient/StatusCodes.h"
#include "restclient/TransportOptions.h"

namespace RESTClient::host {

void ApplyTransportOptions(IRestClient& client, const RequestOptions& options) {
  // Tests whether the option was given, not its value, so an explicit --timeout 0 is passed on
  // too.
  if (options.timeoutSeconds) {
    const int32_t status = client.SetTransportOptionB(*options.timeoutSeconds);
    if (status != kStatusSuccess) {
      throw CommandFailure(kExitModule, "--timeout refused: " + DescribeStatus(status));
    }
  }
  if (options.tlsMinimum) {
    const int32_t status = client.SetTransportOptionA(*options.tlsMinimum);
    if (status != kStatusSuccess) {
      throw CommandFailure(kExitModule, "--tls-min refused: " + DescribeStatus(status));
    }
  }
}

void SetConnectTimeout(const RequestOptions& options) {
  if (!options.connectTimeoutSeconds) return;
  if (!SetProgramEnvironment(kTransportConnectTimeoutVariable,
                             std::to_string(*options.connectTimeoutSeconds))) {
    throw CommandFailure(kExitModule, std::string("--connect-timeout refused: cannot set ") +
                                          kTransportConnectTimeoutVariable);
  }
}

void WarnAboutOldTls(const RequestOptions& options) {
  // The presence test must come first, because the comparisons read the optional's value.
  if (options.tlsMinimum &&
      (*options.tlsMinimum == kTlsMinimum10 || *options.tlsMinimum == kTlsMinimum11)) {
    ReportWarning("TLS " + *options.tlsMinimumName +
                  " is deprecated (RFC 8996); allow it only for an old server you trust");
  }
}

void AddHeaders(IRestClient& client, const RequestOptions& options) {
  for (const HeaderArgument& header : options.headers) {
    // The warning pass runs over the headers as typed, before OutgoingHeaders works on them, since
    // an argument is visible in the process list whatever becomes of its header. It finishes
    // before the first header is set, so the warnings appear even when a header is then refused.
    if (IsCredentialHeader(Utf8FromUtf16(header.name))) {
      ReportWarning(ShownHeaderOption(header) +
                    " shows the credentials to every user of this machine (in the process "
                    "list); give a bearer token with --bearer-file F or " +
                    kBearerTokenVariable);
    }
  }
  for (const HeaderArgument& header : OutgoingHeaders(options.headers)) {
    // The last argument is the replace flag: 1 for a header marked replace, 0 for one that is
    // added.
    const int32_t status =
        client.SetRequestHeader(Wide(header.name), Wide(header.value), header.replace ? 1 : 0);
    if (status == kStatusSuccess) continue;
    // The first refusal ends the loop; headers set before it stay on the client.
    throw UsageError(ShownHeaderOption(header) +
                     " refused: " + DescribeFailure(status, FailureContext::kRequest));
  }
}

void ApplyBasicAuthorization(IRestClient& client, const Credentials& credentials) {
  if (!credentials.basicAuthorization) return;
  const std::u16string value = Utf16FromUtf8(*credentials.basicAuthorization).value_or(u"");
  // The flag 1 asks for replacement, so these credentials take the place of an Authorization
  // header set earlier instead of joining it.
  const int32_t status = client.SetRequestHeader(Wide(u"Authorization"), Wide(value), 1);
  if (status == kStatusSuccess) return;
  // Never the credentials themselves.
  throw UsageError("the HTTP Basic credentials of -u are refused: " +
                   DescribeFailure(status, FailureContext::kRequest));
}

void ApplyBearerToken(IRestClient& client, const Credentials& credentials) {
  if (!credentials.bearerToken) return;
  // The token goes over as NUL-terminated text, and the check for forbidden characters is left to
  // the module; its status is not shown, as the message below names the rule.
  if (client.SetBearerToken(credentials.bearerToken->c_str()) == kStatusSuccess) return;
  // Never the token itself: only where it came from.
  throw UsageError("the bearer token of " + credentials.bearerSource +
                   " is refused: a token may not hold CR, LF or ';'");
}

}  // namespace RESTClient::host
