// Whether a standard stream is a terminal, for what restclient does only
// there: refusing to print a binary body, the indicator of a long request.
// TerminalPosix.cpp asks isatty; TerminalWin32.cpp asks for the console's
// mode (GetConsoleMode), which a pipe, a file and the NUL device lack.
#pragma once

#include <cstdio>

namespace RESTClient::host {

bool IsTerminal(std::FILE* stream);

}  // namespace RESTClient::host
