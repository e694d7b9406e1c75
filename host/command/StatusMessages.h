// What a status code of the module, or of a component that it hands on,
// means to the person at the terminal.
#pragma once

#include <cstdint>
#include <string>

#include "ExitCode.h"

namespace RESTClient::host {

// The meaning of a status other than 1: the module's own codes, the
// transport's (-100 ...), the data-bound object component's (-300 ...) and
// the OAuth component's (-400 ...), the values of the SDK; nullptr when the
// code is none of them (the compression component's -200 ... among them,
// which the module never hands on).
const char* StatusMeaning(int32_t status);

// What the run was doing when an operation failed; it chooses the advice.
enum class FailureContext {
  kRequest,            // a send that got no response, or whose body could not go out
  kResponse,           // a send whose response arrived
  kTokenRequest,       // --token: the token request itself
  kAuthorizedRequest,  // a send with a token obtained for --token-url
  kRetrieval,          // --table or --json
};

// "CODE: meaning (what to do)" for a failed operation of the run.
std::string DescribeFailure(int32_t status, FailureContext context);

// "CODE: meaning" without advice.
std::string DescribeStatus(int32_t status);

// kExitTransport for a failed connection (the transport's codes, and the
// OAuth component's for its exchange), kExitHttpError for -10 (a 401 to the
// bearer token), kExitModule for any other.
ExitCode ExitCodeForStatus(int32_t status);

}  // namespace RESTClient::host
