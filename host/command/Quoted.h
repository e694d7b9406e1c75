// Argument text shown in messages: control characters made visible, so that
// a CR or an escape sequence in an argument cannot garble the terminal.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::host {

// `text` in single quotes: \r, \n, \t and \\ for those, \xNN for the bytes of
// other control characters (C0, DEL, C1) and of malformed UTF-8.
std::string Quoted(std::string_view text);

}  // namespace RESTClient::host
