/*
 * Builds the HTTP Basic Authorization value and tests text for control characters;
 * BasicAuthorization does not run that test itself.
 */
#include "BasicCredentials.h"

#include <algorithm>

#include "text/Base64Encode.h"

namespace RESTClient::host {

std::string BasicAuthorization(std::string_view user, std::string_view password) {
  std::string pair(user);
  pair += ':';
  pair += password;
  return "Basic " + text::Base64Encode(pair);
}

bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and wrongly pass as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace RESTClient::host
