// The run: one request through a client of the module, its response
// printed to `out`.
#pragma once

#include <cstdio>

#include "CommandLine.h"
#include "restclient/IRestClient.h"

namespace RESTClient::host {

// Sets the options and headers, sends, and prints the response. Throws
// CommandFailure when a setting is refused (exit code 2 for a header) or the
// send does not answer 1; the status line and headers of a response that
// arrived are printed first.
void RunRequest(IRestClient& client, const RequestOptions& options, std::FILE* out);

}  // namespace RESTClient::host
