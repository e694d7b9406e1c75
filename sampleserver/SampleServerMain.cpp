// restclient-sample-server: the sample REST API on 127.0.0.1 (or --bind) until SIGINT,
// SIGTERM or the end of its lifetime.
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "HttpListener.h"
#include "ListenAddress.h"
#include "SampleService.h"
#include "ServerOptions.h"
#include "SettingsLocation.h"
#include "StopSignals.h"

namespace {

using namespace RESTClient::sampleserver;

constexpr const char* kProgram = "restclient-sample-server";

// Log lines go to stderr, which leaves stdout to the address line and the help text.
void LogLine(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
}

// Returns the exit status: 2 when the settings cannot be loaded, 0 after a stop. Exceptions pass
// through to main, which turns them into 1.
int Serve(const ServerOptions& options) {
  const std::string path = options.settingsPath.value_or(DefaultSettingsPath());
  std::string error;
  std::optional<Settings> settings = LoadSettings(path, error);
  if (!settings) {
    LogLine(error);
    return 2;
  }
  // Counted now, because the settings are moved into the service below and the log line still
  // needs the numbers.
  const size_t clients = settings->clients.size();
  const size_t users = settings->users.size();

  const StopSignals stopSignals;  // before the listener starts its threads
  // Declared before the listener and so destroyed after it: the listener's handler holds a
  // reference to this object.
  SampleService service(std::move(*settings));
  HttpListener listener([&service](const Request& request) { return service.answer(request); },
                        LogLine);
  // With port 0 the real port is known only from this return value, so the URL is built from it
  // and not from the option.
  const uint16_t port = listener.start(options.address, options.port);
  std::printf("listening on %s\n", ServerUrl(options.address, port).c_str());
  // Output to a pipe is usually buffered in full; without the flush, a program waiting for this
  // line might not see it while the server runs.
  std::fflush(stdout);
  LogLine("settings from " + path + " (clients: " + std::to_string(clients) +
          ", users: " + std::to_string(users) + "); GET / lists the routes; stops after " +
          std::to_string(options.lifetimeSeconds) + " s, or earlier on Ctrl-C");

  if (!IsLoopbackAddress(options.address)) {
    LogLine(
        "warning: listening beyond this machine: the demo's clients and users, whose "
        "secrets are in the settings file, answer anyone who can reach " +
        options.address + ", over plain HTTP");
  }

  // False means that the lifetime ran out; a stop by signal goes on without a log line.
  if (!stopSignals.wait(options.lifetimeSeconds)) {
    LogLine("lifetime of " + std::to_string(options.lifetimeSeconds) + " s over, stopping");
  }
  listener.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Lines end in "\n" alone, as on Linux: the programs that read them split there.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::string error;
  // The program name in argv[0] is left out, so parsing starts at the first real argument.
  const std::optional<ServerOptions> options =
      ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "%s: %s (see --help)\n", kProgram, error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(kServerUsage, stdout);
    return 0;
  }
  try {
    return Serve(*options);
  } catch (const std::exception& failure) {
    // Status 1 marks a failure while starting or serving, as against 2 for bad arguments or
    // settings.
    LogLine(failure.what());
    return 1;
  }
}
