// The command lines that the Windows child processes get: each argument
// quoted as the C runtime's parser needs, and on Windows read back by the
// system's own parser into the same arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CommandLineQuoting.h"

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace RESTClient::test {
namespace {

struct QuotingCase {
  std::string argument;
  std::string quoted;
};

const QuotingCase kQuotingCases[] = {
    {"plain", "plain"},
    {"C:\\dir\\file.txt", "C:\\dir\\file.txt"},  // backslashes alone stay
    {"trailing\\", "trailing\\"},
    {"", "\"\""},
    {"a b", "\"a b\""},
    {"tab\there", "\"tab\there\""},
    {"line\nend", "\"line\nend\""},
    {"say \"hi\"", "\"say \\\"hi\\\"\""},
    {"\"", "\"\\\"\""},
    {"a\\\"b", "\"a\\\\\\\"b\""},                    // a backslash before a quote doubles
    {"dir with space\\", "\"dir with space\\\\\""},  // and before the closing quote
    {"two\\\\ x", "\"two\\\\ x\""},                  // but not before a blank
    {"{\"name\":\"Caf\xC3\xA9\"}", "\"{\\\"name\\\":\\\"Caf\xC3\xA9\\\"}\""},
};

TEST(CommandLineQuoting, QuotesWhatTheParserWouldSplitOrUnescape) {
  for (const QuotingCase& c : kQuotingCases) {
    EXPECT_EQ(QuotedArgument(std::string_view(c.argument)), c.quoted) << c.argument;
  }
  EXPECT_EQ(JoinedCommandLine(std::vector<std::string>{"prog", "a b", ""}), "prog \"a b\" \"\"");
}

#if defined(_WIN32)
TEST(CommandLineQuoting, TheSystemParserGivesTheArgumentsBack) {
  std::vector<std::wstring> arguments = {L"C:\\bin\\prog.exe"};
  for (const QuotingCase& c : kQuotingCases) {
    // Byte by byte: whatever the characters, they must come back.
    arguments.emplace_back(c.argument.begin(), c.argument.end());
  }
  arguments.emplace_back(L"\u00e9\u3053 \U0001F44B\\\"\\");
  const std::wstring line = JoinedCommandLine(arguments);
  int count = 0;
  wchar_t** const parsed = CommandLineToArgvW(line.c_str(), &count);
  ASSERT_NE(parsed, nullptr);
  ASSERT_EQ(static_cast<size_t>(count), arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(parsed[i], arguments[i]) << i;
  LocalFree(parsed);
}
#endif

}  // namespace
}  // namespace RESTClient::test
