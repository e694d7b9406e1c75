// The exit codes of restclient, as --help and the README list them.
#pragma once

namespace RESTClient::host {

enum ExitCode : int {
  kExitSuccess = 0,          // a response arrived with a status below 400
  kExitOutputFailed = 1,     // stdout could not be written, or a binary body not printed on it
  kExitUsage = 2,            // bad arguments, an unreadable body file, a refused header
  kExitTransport = 3,        // the transport failed (codes -100 and below)
  kExitModule = 4,           // the module failed (any other code but 1)
  kExitModuleNotLoaded = 5,  // the module, or its HTTP transport, could not be loaded
  kExitHttpError = 6,        // the server answered 400 to 599 (the response is printed)
};

}  // namespace RESTClient::host
