// A line typed on the program's terminal with echo off, for a password
// that no file or variable gives: /dev/tty with termios on POSIX
// (HiddenInputPosix.cpp), the console with its echo mode on Windows
// (HiddenInputWin32.cpp). The terminal, not stdin or stdout, so that a
// body piped in or a response piped on stays apart from it.
#pragma once

#include <optional>
#include <string>

namespace RESTClient::host {

// Writes `prompt` to the terminal, reads one line with echo off and ends
// it with a line end on the terminal. The line in UTF-8 without its line
// end (what was typed before an end of input, when no line end came);
// nullopt when the program has no terminal. The echo comes back on also
// when a signal (Ctrl-C) ends the program while it waits.
std::optional<std::string> ReadHiddenLine(const std::string& prompt);

}  // namespace RESTClient::host
