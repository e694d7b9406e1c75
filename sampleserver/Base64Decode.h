// Base64 (RFC 4648 4) for the credentials of HTTP Basic.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RESTClient::sampleserver {

// The bytes of `text`, or nothing for a character outside the alphabet, a
// length that is no whole number of groups, or misplaced padding.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace RESTClient::sampleserver
