// The reason phrase of a status line (RFC 9110 and the registry's other
// codes), for the Winsock listener; the HTTP library of the Linux build has
// its own, the same for every registered code.
#pragma once

#include <string_view>

namespace RESTClient::sampleserver {

// The phrase of a registered code; "Unknown" for any other.
std::string_view ReasonPhrase(int status);

}  // namespace RESTClient::sampleserver
