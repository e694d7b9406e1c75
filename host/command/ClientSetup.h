// The settings of the client before it sends: transport options, -H
// headers, and the bearer token.
#pragma once

#include "CommandLine.h"
#include "Credentials.h"
#include "restclient/IRestClient.h"

namespace RESTClient::host {

// --timeout and --tls-min; throws CommandFailure (exit code 4) when the
// transport refuses one.
void ApplyTransportOptions(IRestClient& client, const RequestOptions& options);

// --connect-timeout, for the transports made after it: they read it from
// the environment when they are made (TransportOptions.h). Throws
// CommandFailure (exit code 4) when the environment cannot take it.
void SetConnectTimeout(const RequestOptions& options);

// Warns when --tls-min allows TLS 1.0 or 1.1 (for the server and the token
// endpoint alike).
void WarnAboutOldTls(const RequestOptions& options);

// The -H and --replace-header headers in their order (a replacing one
// takes the place of every line of its name given before it:
// OutgoingHeaders.h); throws CommandFailure (exit code 2) for a header that
// the module refuses. Warns about credentials in a visible argument.
void AddHeaders(IRestClient& client, const RequestOptions& options);

// The HTTP Basic credentials of -u, if any, as the Authorization header;
// throws CommandFailure (exit code 2) when the module refuses them.
void ApplyBasicAuthorization(IRestClient& client, const Credentials& credentials);

// The bearer token of `credentials`, if any; throws CommandFailure (exit
// code 2) when the module refuses it.
void ApplyBearerToken(IRestClient& client, const Credentials& credentials);

}  // namespace RESTClient::host
