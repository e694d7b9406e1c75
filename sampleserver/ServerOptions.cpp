/*
 * Turns the command line into ServerOptions, or returns nothing and leaves a message in `error`.
 * Arguments are read from left to right, and each option except help takes the next argument as
 * its value, which is checked before it is stored. An option left out keeps the default of a fresh
 * ServerOptions; a repeated one keeps its last value.
 */
#include "ServerOptions.h"

#include <charconv>

#include "ListenAddress.h"

namespace RESTClient::sampleserver {

// The defaults and limits are written out here by hand, so a change to them in code needs the same
// change in this text.
const char* const kServerUsage =
    "Usage: restclient-sample-server [--port N] [--bind ADDRESS] [--settings FILE]\n"
    "                                [--lifetime SECONDS]\n"
    "\n"
    "The sample REST API for trying restclient out, on 127.0.0.1: an items\n"
    "collection (/items), an OAuth 2.0 token endpoint (/oauth/token), the items\n"
    "behind a bearer token (/protected/items) and counters (/stats); GET / lists\n"
    "the routes. The first line on stdout is \"listening on http://127.0.0.1:PORT\".\n"
    "\n"
    "  --port N            listen on port N; 0, the default, takes a free port\n"
    "  --bind ADDRESS      listen on that IPv4 or IPv6 address (default 127.0.0.1);\n"
    "                      another than loopback shows the demo's clients to the\n"
    "                      network, over plain HTTP\n"
    "  --settings FILE     the clients and users (default: sample-server.conf\n"
    "                      beside the program, else in ../share/restclient/ from\n"
    "                      the program's folder, where an install puts it)\n"
    "  --lifetime SECONDS  stop by itself after that many seconds (default 600,\n"
    "                      at most 86400); SIGINT and SIGTERM stop it earlier\n";

namespace {

// Accepts the number only when from_chars consumed the whole text: "80x" stops before the end, and
// " 80" or "+80" does not parse at all. A number too big for int comes back as an error, not as a
// wrapped value.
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

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& arguments,
                                                std::string& error) {
  ServerOptions options;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // Help returns at once, so arguments after it are not checked, but an error before it has
    // already ended the call. In "--port --help" the second word is taken as the port's value and
    // refused.
    if (argument == "-h" || argument == "--help") {
      options.help = true;
      return options;
    }
    // Checked before looking for a value, so an unknown last argument is reported as unknown and
    // not as lacking a value.
    if (argument != "--port" && argument != "--bind" && argument != "--settings" &&
        argument != "--lifetime") {
      error = "unknown argument '" + argument + "'";
      return std::nullopt;
    }
    if (at + 1 >= arguments.size()) {
      error = argument + " needs a value";
      return std::nullopt;
    }
    // Advancing the index here consumes the value, so the loop's own step lands on the next
    // option.
    const std::string& value = arguments[++at];
    if (argument == "--settings") {
      if (value.empty()) {
        error = "--settings needs a file name";
        return std::nullopt;
      }
      options.settingsPath = value;
    } else if (argument == "--bind") {
      // Host names, localhost included, are refused here, before anything tries to listen.
      if (!IsAddressLiteral(value)) {
        error = "--bind " + value + ": give an IPv4 or IPv6 address, such as 127.0.0.1 or ::1";
        return std::nullopt;
      }
      options.address = value;
    } else if (argument == "--port") {
      const std::optional<int> port = WholeNumber(value, 0, 65535);
      if (!port) {
        error = "--port " + value + ": give a port from 0 (a free one) to 65535";
        return std::nullopt;
      }
      // The range check makes this cast lossless: 65535 is the largest uint16_t.
      options.port = static_cast<uint16_t>(*port);
    } else {
      // Only --lifetime is left at this point, because other names were refused above. Zero is out
      // of range, so the server always gets at least one second.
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

}  // namespace RESTClient::sampleserver
