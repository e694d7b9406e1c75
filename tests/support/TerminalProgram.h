// Programs under test with some of their standard streams on a
// pseudo-terminal, for what a program does only on a terminal (refusing to
// print bytes, an indicator of progress, a prompt without echo). Linux only:
// the terminal is a pty from posix_openpt, and it is the child's controlling
// terminal (it may open /dev/tty).
//
// The terminal passes the program's bytes as they are written (no output
// processing: "\n" stays "\n") and echoes what is typed, as a terminal does
// by default. The streams not on the terminal are files: stdin holds
// `input`, stdout and stderr are read back when the program has ended.
#pragma once

#include <string>
#include <vector>

namespace RESTClient::test {

struct TerminalSettings {
  bool inputOnTerminal = false;
  bool outputOnTerminal = false;
  bool errorsOnTerminal = false;
  // On the terminal: typed there once the terminal has shown `typeAfter`
  // (at once when it is empty), so that a program that turns echo off
  // before its prompt does so before the typing. Else: the content of stdin.
  std::string input;
  std::string typeAfter;
  std::vector<std::string> environment;  // "NAME=value" entries added for the child
};

struct TerminalResult {
  int exitCode = -1;     // -1 when it did not exit normally (or was ended)
  std::string terminal;  // all the terminal showed: its streams' output and the echo
  std::string out;       // stdout, when not on the terminal
  std::string err;       // stderr, when not on the terminal
};

// Runs `program` to its end, or for kChildTimeLimit (ChildProcess.h); the
// child's environment is that of RunProgram.
TerminalResult RunOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                             const TerminalSettings& settings);

}  // namespace RESTClient::test
