// Loads the module as a host does: by path at run time, then its factory
// CreateRestClient by name.
#pragma once

#include <memory>
#include <string>

#include "LoadedLibrary.h"
#include "restclient/RestClientModule.h"

namespace RESTClient::host {

// Ends a client through its own Destroy.
struct ClientDestroyer {
  void operator()(IRestClient* client) const noexcept { client->Destroy(); }
};
using ClientPointer = std::unique_ptr<IRestClient, ClientDestroyer>;

// The folder that holds the module and its components.
std::string ModuleFolder(const std::string& modulePath);

// Throws CommandFailure (exit code 5) when the component library `fileName`
// (a "role" such as "OAuth component" for the message) is not in
// `moduleFolder`. Asked after an operation failed as it does when the module
// cannot load that component.
void RequireComponent(const std::string& moduleFolder, const char* fileName, const char* role);

// The module where it is installed from the program's own folder (kModuleFile
// in kModuleFolderFromProgram, LibraryFiles.h). Throws
// CommandFailure (exit code 5) when the program's location is unknown.
std::string DefaultModulePath();

class LoadedModule {
 public:
  // Throws CommandFailure (exit code 5) when the library cannot be loaded
  // or exports no CreateRestClient.
  explicit LoadedModule(const std::string& path);

  // A client that has its HTTP transport. Throws CommandFailure (exit code
  // 5) when the module makes none, or one without a transport (the module
  // then lacks its sibling component). Destroy it before the module.
  ClientPointer createClient() const;

  std::string folder() const { return ModuleFolder(path_); }

 private:
  std::string path_;
  DynamicLibrary library_;
  CreateRestClientFunction createRestClient_ = nullptr;
};

}  // namespace RESTClient::host
