// Checks of a failed restclient run: one line on stderr that starts as
// expected, and the exit code; and a port that refuses connections.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RestclientProgram.h"
#include "support/HostileServer.h"

namespace RESTClient::test {

inline size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A port on 127.0.0.1 that refuses connections, as a URL.
class ClosedPort {
 public:
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_.port()) + "/"; }

 private:
  RefusingPort port_;
};

struct FailureCase {
  std::vector<std::string> arguments;
  int exitCode;
  std::string message;  // the whole stderr line after "restclient: ", or its start
};

inline void ExpectFailure(const FailureCase& c, const ProgramResult& result) {
  const std::string shown = testing::PrintToString(c.arguments) + "\n" + Shown(result);
  EXPECT_EQ(result.exitCode, c.exitCode) << shown;
  EXPECT_TRUE(result.err.starts_with("restclient: " + c.message)) << shown;
  EXPECT_EQ(LineCount(result.err), 1u) << shown;
}

}  // namespace RESTClient::test
