// The command line of restclient, checked and turned into UTF-16 where the
// module takes text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RESTClient::host {

struct HeaderArgument {
  std::string written;  // the -H argument as given, for messages
  std::u16string name;
  std::u16string value;
};

// -d TEXT, -d @FILE, or -d @- for standard input.
struct BodyArgument {
  enum class Kind { kText, kFile, kStandardInput };
  Kind kind = Kind::kText;
  std::u16string text;  // kText
  std::string path;     // kFile, as given
};

struct RequestOptions {
  std::u16string method;  // -X, else POST with a body, GET without
  std::u16string url;
  std::vector<HeaderArgument> headers;  // in the order given
  std::optional<BodyArgument> body;
  bool includeHeaders = false;                // -i
  std::optional<int32_t> timeoutSeconds;      // --timeout
  std::optional<int32_t> tlsMinimum;          // --tls-min, as the transport numbers it
  std::optional<std::string> tlsMinimumName;  // "1.0" ...
  std::optional<std::string> modulePath;      // --module
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  RequestOptions options;
};

// Throws CommandFailure (exit code 2) with a message that says what to fix.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace RESTClient::host
