// A Windows command line that gives a program back the arguments it was
// made of: the C runtime's parser (and CommandLineToArgvW) splits at blanks
// outside quotes, takes \" as a quote and 2n backslashes before a quote as
// n. ChildProcessWin32.cpp starts children with it; plain code, so that
// both platforms test it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RESTClient::test {

// One argument as the parser reads it back: as it is when it is not empty
// and holds no blank or quote; else in quotes, each quote escaped and the
// backslashes before a quote (or before the closing one) doubled.
template <class Char>
std::basic_string<Char> QuotedArgument(std::basic_string_view<Char> argument) {
  constexpr Char kSpecial[] = {' ', '\t', '\n', '\v', '"', 0};
  if (!argument.empty() && argument.find_first_of(kSpecial) == argument.npos) {
    return std::basic_string<Char>(argument);
  }
  std::basic_string<Char> quoted(1, Char('"'));
  size_t backslashes = 0;
  for (const Char c : argument) {
    if (c == Char('\\')) {
      ++backslashes;
      continue;
    }
    if (c == Char('"')) backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, Char('\\'));
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, Char('\\'));
  quoted += Char('"');
  return quoted;
}

// The arguments, each quoted, joined by spaces.
template <class Char>
std::basic_string<Char> JoinedCommandLine(const std::vector<std::basic_string<Char>>& arguments) {
  std::basic_string<Char> line;
  for (const std::basic_string<Char>& argument : arguments) {
    if (!line.empty()) line += Char(' ');
    line += QuotedArgument(std::basic_string_view<Char>(argument));
  }
  return line;
}

}  // namespace RESTClient::test
