// restclient: one HTTP request from the command line through the module,
// which it loads at run time as a host does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ClientSetup.h"
#include "CommandFailure.h"
#include "CommandLine.h"
#include "ComponentTrace.h"
#include "Credentials.h"
#include "Diagnostics.h"
#include "ModuleLoader.h"
#include "ProgramStart.h"
#include "RequestRun.h"
#include "TrustedCertificates.h"
#include "Usage.h"

namespace {

using namespace RESTClient::host;

// Flushes stdout; a full disk or a closed pipe must not pass for success.
int FinishOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    ReportError(std::string("cannot write the output: ") + std::strerror(errno));
    return kExitOutputFailed;
  }
  return kExitSuccess;
}

int Run(const std::vector<std::string>& arguments) {
  const CommandLine line = ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(UsageText().c_str(), stdout);
      return FinishOutput();
    case CommandLine::Action::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return FinishOutput();
    case CommandLine::Action::kRun:
      break;
  }
  if (line.options.silent) {
    SetMessageLevel(line.options.showErrors ? MessageLevel::kErrorsOnly : MessageLevel::kNone);
  }
  // Secrets are read before anything is loaded or sent.
  const Credentials credentials = LoadCredentials(line.options, EnvironmentVariable);
  SetConnectTimeout(line.options);
  // What the components read from the environment is set before they load.
  TrustGivenCertificates(line.options);
  // The token endpoint's answer chooses the advice of a failed token request.
  ComponentTrace trace(line.options.verbose || line.options.token.has_value());
  const LoadedModule module(line.options.modulePath.value_or(DefaultModulePath()));
  const ClientPointer client = module.createClient();
  RunCommand(*client, line.options, credentials, module.folder(), trace, stdout);
  return FinishOutput();
}

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStandardStreams();
  try {
    return Run(ProgramArguments(argc, argv));
  } catch (const CommandFailure& failure) {
    std::fflush(stdout);  // what was printed of the response comes before the message
    ReportError(failure.what());
    return failure.exitCode();
  } catch (const std::bad_alloc&) {
    ReportError("out of memory");
    return kExitModule;
  }
}
