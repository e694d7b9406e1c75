// Which options go together: the checks made once the whole command line is
// read, and the defaults that follow from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace RESTClient::host {

// The options as given, before the rules are applied.
struct GivenOptions {
  CommandLine line;
  bool haveUrl = false;
  TokenOptions token;
  bool tokenUrlGiven = false;
  std::optional<std::string> userArgument;  // --user, as given
  std::optional<BasicOptions> basic;        // -u
  std::vector<std::string> tokenOptions;    // the token request's options given, by name
  std::vector<std::string> modes;           // --token, --table, --json, as given
  std::vector<std::string> requestOptions;  // -X, -H, -d, -i, ... as given
  std::vector<std::string> bodyOutputs;     // -o, --text-as, --detect, as given
};

// Throws CommandFailure (exit code 2) for options that do not go together
// or a run that lacks what it needs; sets the output mode, the method and
// the token request.
CommandLine FinishCommandLine(GivenOptions given);

}  // namespace RESTClient::host
