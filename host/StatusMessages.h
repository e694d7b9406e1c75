// What a status code of the module means to the person at the terminal.
#pragma once

#include <cstdint>
#include <string>

#include "ExitCode.h"

namespace RESTClient::host {

// The meaning of a status other than 1: the module's own codes, the
// transport's (-100 and below) and the compression component's (-200 and
// below); nullptr when the code is none of them.
const char* StatusMeaning(int32_t status);

// "CODE: meaning (what to do)" for a failed operation of the run.
// `responseArrived` tells a request body that could not be converted from a
// response that could not be decoded.
std::string DescribeFailure(int32_t status, bool responseArrived);

// "CODE: meaning" without advice.
std::string DescribeStatus(int32_t status);

// kExitTransport for the transport's codes, kExitModule for any other.
ExitCode ExitCodeForStatus(int32_t status);

}  // namespace RESTClient::host
