// Runs the built restclient program (and its sample server) for the tests.
#pragma once

#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace RESTClient::test {

inline ProgramResult RunRestclient(const std::vector<std::string>& arguments,
                                   const RunSettings& settings = {}) {
  return RunProgram(RESTCLIENT_PROGRAM, arguments, settings);
}

// gtest output for a failed expectation: what the program printed.
inline std::string Shown(const ProgramResult& result) {
  return "exit " + std::to_string(result.exitCode) + "\n--- stdout:\n" + result.out +
         "\n--- stderr:\n" + result.err;
}

}  // namespace RESTClient::test
