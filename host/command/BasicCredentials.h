// HTTP Basic credentials (RFC 7617): the Authorization value of a user id
// and a password, in UTF-8 (the charset the command announces for them).
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::host {

// "Basic " and the Base64 of user ":" password. The user id holds no ':'
// and neither holds a control character.
std::string BasicAuthorization(std::string_view user, std::string_view password);

// Whether `text` holds a control character (U+0000 to U+001F, U+007F),
// which RFC 7617 does not allow in a user id or a password.
bool HoldsControlCharacter(std::string_view text);

// The end of the message about such a text.
inline constexpr const char* kNoControlCharacters =
    " holds a control character, which HTTP Basic does not allow";

}  // namespace RESTClient::host
