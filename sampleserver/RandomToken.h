// Access token values: 32 bytes from the system's random source, in
// base64url without padding (43 characters, all of them b64token ones).
#pragma once

#include <string>

namespace RESTClient::sampleserver {

// Throws std::runtime_error when no random bytes can be had.
std::string RandomToken();

}  // namespace RESTClient::sampleserver
