// Request headers that carry credentials: their values are never shown in
// a message.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::host {

// Authorization and Proxy-Authorization, in any letter case.
bool IsCredentialHeader(std::string_view name);
// Authorization alone, in any letter case.
bool IsAuthorizationHeader(std::string_view name);

// A -H argument as a message shows it, quoted (Quoted.h): a credential
// header with its value replaced by "...".
std::string ShownHeader(const std::string& written);

struct HeaderArgument;
// The option and its argument as a message shows them: "-H 'Name: value'"
// or "--replace-header 'Name: value'".
std::string ShownHeaderOption(const HeaderArgument& header);

}  // namespace RESTClient::host
