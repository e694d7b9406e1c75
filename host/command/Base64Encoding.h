// Base64 in the standard alphabet with padding (RFC 4648 section 4), as
// HTTP Basic credentials take it.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::host {

std::string Base64(std::string_view bytes);

}  // namespace RESTClient::host
