// Base64 with padding (RFC 4648 4), for the HTTP Basic credentials.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::oauth {

// May throw std::bad_alloc.
std::string Base64Encode(std::string_view bytes);

}  // namespace RESTClient::oauth
