// Ends the command with one message line on stderr and an exit code.
#pragma once

#include <stdexcept>
#include <string>

#include "ExitCode.h"

namespace RESTClient::host {

class CommandFailure : public std::runtime_error {
 public:
  CommandFailure(ExitCode exitCode, const std::string& message)
      : std::runtime_error(message), exitCode_(exitCode) {}

  ExitCode exitCode() const noexcept { return exitCode_; }

 private:
  ExitCode exitCode_;
};

// A usage error: the message says what is wrong and how to put it right.
inline CommandFailure UsageError(const std::string& message) {
  return CommandFailure(kExitUsage, message);
}

}  // namespace RESTClient::host
