// The run: what the command line asks for, through a client of the module,
// printed to `out`.
#pragma once

#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "ComponentTrace.h"
#include "Credentials.h"
#include "restclient/IRestClient.h"

namespace RESTClient::host {

// Sets the client up and runs the request, token request or retrieval of
// `options`. Throws CommandFailure when a setting is refused or an
// operation fails; what arrived of a response is printed first.
// `moduleFolder` is where the module's components lie (for messages);
// `trace` gathers what the components tell of the exchanges.
void RunCommand(IRestClient& client, const RequestOptions& options, const Credentials& credentials,
                const std::string& moduleFolder, ComponentTrace& trace, std::FILE* out);

}  // namespace RESTClient::host
