// The pseudo-terminal of TerminalProgram.h: which streams are on it, what it
// shows, and typing on it with echo on and off.
#include "support/TerminalProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace RESTClient::test {
namespace {

TEST(TerminalProgram, TheChosenStreamsAreOnTheTerminalTheOthersInFiles) {
  // Each stream says whether it is a terminal; /dev/tty opens only when the
  // terminal is the controlling one.
  const std::string script =
      "read line; echo \"in:$line\"; "
      "if [ -t 1 ]; then echo out-tty; else echo out-file; fi; "
      "if [ -t 2 ]; then echo err-tty >&2; else echo err-file >&2; fi; "
      "if [ -t 0 ]; then echo in-tty; fi; "
      "(exec 3</dev/tty) 2>/dev/null && echo controlling >&2; exit 3";
  struct Case {
    TerminalSettings settings;
    std::string terminal;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{false, true, false, "typed\n", "", {}},
       "in:typed\nout-tty\n",
       "",
       "err-file\ncontrolling\n"},
      {{false, false, true, "piped\n", "", {}},
       "err-tty\ncontrolling\n",
       "in:piped\nout-file\n",
       ""},
      {{true, true, true, "typed\n", "", {}},
       "typed\nin:typed\nout-tty\nerr-tty\nin-tty\ncontrolling\n",
       "",
       ""},
  };
  for (const Case& c : cases) {
    const TerminalResult result = RunOnTerminal("/bin/sh", {"-c", script}, c.settings);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.terminal, c.terminal);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(TerminalProgram, WhatIsTypedIsEchoedUnlessEchoIsOff) {
  TerminalSettings settings;
  settings.inputOnTerminal = true;
  settings.errorsOnTerminal = true;
  settings.input = "s3cret\n";
  settings.typeAfter = "word: ";
  const TerminalResult echoed =
      RunOnTerminal("/bin/sh", {"-c", "printf 'word: ' >&2; read w; echo \"got $w\""}, settings);
  EXPECT_EQ(echoed.exitCode, 0);
  EXPECT_EQ(echoed.terminal, "word: s3cret\n");
  EXPECT_EQ(echoed.out, "got s3cret\n");
  const TerminalResult hidden = RunOnTerminal(
      "/bin/sh", {"-c", "stty -echo; printf 'word: ' >&2; read w; stty echo; echo \"got $w\""},
      settings);
  EXPECT_EQ(hidden.exitCode, 0);
  EXPECT_EQ(hidden.terminal, "word: ");
  EXPECT_EQ(hidden.out, "got s3cret\n");
}

}  // namespace
}  // namespace RESTClient::test
