// The values of single options, checked. Each parser throws CommandFailure
// (exit code 2) with a message that says what to fix.
#pragma once

#include <cstdint>
#include <string>

#include "CommandLine.h"

namespace RESTClient::host {

// -H 'Name: value', and with `replace` --replace-header 'Name: value'
HeaderArgument ParseHeader(const std::string& written, bool replace);
// -d TEXT, -d @FILE, -d @-, and with `binary` the same forms of --data-binary
BodyArgument ParseBody(const std::string& written, bool binary);
// --text-as ansi|utf-16le|utf-8|utf-16be (any letter case), as a TextEncoding
int32_t ParseTextEncoding(const std::string& written);
// --timeout S: seconds from 0, a fraction rounded up to whole seconds
int32_t ParseTimeout(const std::string& written);
// --connect-timeout S: seconds above 0 up to what the transport takes, a
// fraction rounded up to whole seconds
int32_t ParseConnectTimeout(const std::string& written);
// --repeat N: from 1 to kMaxRepeat
inline constexpr int32_t kMaxRepeat = 1000;
int32_t ParseRepeat(const std::string& written);
// --tls-min 1.0 ... 1.3, as the transport numbers them
int32_t ParseTlsMinimum(const std::string& written);
// -u USER[:PASSWORD] and --user without --token-url: the user id before
// the first ':', the password after it. `option` names it in messages,
// which never show the password.
BasicOptions ParseBasicUser(const std::string& option, const std::string& written);
// --grant-type client_credentials|password
GrantType ParseGrantType(const std::string& written);
// --client-auth basic|body, as ITokenRequest numbers them
int32_t ParseClientAuthentication(const std::string& written);

}  // namespace RESTClient::host
