// The media type of a Content-Type header (RFC 9110 8.3.1): type and
// subtype in lower case, and the charset parameter when there is one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RESTClient::sampleserver {

struct MediaType {
  std::string type;  // "application/json"
  std::optional<std::string> charset;

  bool isJson() const;  // application/json or application/...+json
  bool isForm() const;  // application/x-www-form-urlencoded
};

// Nothing for a value without "type/subtype" or with a broken parameter.
std::optional<MediaType> ParseMediaType(std::string_view value);

}  // namespace RESTClient::sampleserver
