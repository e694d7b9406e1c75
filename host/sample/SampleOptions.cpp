/*
 * Turns the command-line arguments into a SampleOptions, reading from left to right and giving up
 * at the first one it cannot accept. Options other than help take the following argument as their
 * value, and both kinds of value pass through one strict whole-number check with a range. A
 * failure returns nullopt and a message in `error`; on success `error` is left as it was.
 */
#include "SampleOptions.h"

#include <charconv>

namespace RESTClient::sample {

// The 300 and 86400 are typed out here, so they must be changed together with
// kDefaultLifetimeSeconds and kLongestLifetimeSeconds (24 * 60 * 60).
const char* const kSampleUsage =
    "Usage: restclient-loopback-sample [--port 0] [--lifetime SECONDS]\n"
    "\n"
    "Serves sample routes on 127.0.0.1 for trying restclient out: /hello, /items,\n"
    "/latin1, /echo and /status/NNN (GET / lists them). The first line on stdout\n"
    "is \"listening on http://127.0.0.1:PORT\".\n"
    "\n"
    "  --port 0            listen on a free port (the default, and the only choice\n"
    "                      for now)\n"
    "  --lifetime SECONDS  stop by itself after that many seconds (default 300,\n"
    "                      at most 86400); SIGINT and SIGTERM stop it earlier\n";

namespace {

// from_chars skips no blanks and stops at the first non-digit, so "300s" fails on `stop != end`,
// and a number too large for int fails on `error`.
std::optional<int> WholeNumber(const std::string& text, int smallest, int largest) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < smallest || value > largest) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<SampleOptions> ParseSampleOptions(const std::vector<std::string>& arguments,
                                                std::string& error) {
  SampleOptions options;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "-h" || argument == "--help") {
      // Later arguments are not looked at: "--help --bogus" succeeds, while "--bogus --help"
      // fails.
      options.help = true;
      return options;
    }
    if (argument != "--port" && argument != "--lifetime") {
      error = "unknown argument '" + argument + "'";
      return std::nullopt;
    }
    if (at + 1 >= arguments.size()) {
      error = argument + " needs a value";
      return std::nullopt;
    }
    const std::string& value = arguments[++at];
    // The port is checked but not stored, since options.port already holds 0.
    if (argument == "--port") {
      // The loopback server picks its port itself; a fixed one is not offered.
      if (!WholeNumber(value, 0, 0)) {
        error = "--port " + value +
                ": only 0 (a free port) is supported; read the port from the "
                "first line of output";
        return std::nullopt;
      }
    } else {
      const std::optional<int> seconds = WholeNumber(value, 1, kLongestLifetimeSeconds);
      if (!seconds) {
        error = "--lifetime " + value + ": give whole seconds from 1 to " +
                std::to_string(kLongestLifetimeSeconds);
        return std::nullopt;
      }
      options.lifetimeSeconds = *seconds;
    }
  }
  return options;
}

}  // namespace RESTClient::sample
