/*
 * Locates and loads the module and makes clients from it. The path, given or built from the
 * program's own folder, is opened as a library, its factory is looked up by name, and a new client
 * is probed before it is handed out. The failures found here are thrown with kExitModuleNotLoaded,
 * so a LoadedModule that exists has its factory.
 */
#include "ModuleLoader.h"

#include <filesystem>

#include "CommandFailure.h"
#include "LibraryFiles.h"
#include "ProgramLocation.h"
#include "Quoted.h"
#include "Utf8Files.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {

namespace {

CommandFailure NotLoaded(const std::string& message) {
  return CommandFailure(kExitModuleNotLoaded, message);
}

}  // namespace

std::string ModuleFolder(const std::string& modulePath) {
  const size_t slash = modulePath.find_last_of(kPathSeparators);
  if (slash == std::string::npos) return ".";
  // A separator at index 0 is the root and is kept: "/m.so" gives "/", while "/opt/lib/m.so" gives
  // "/opt/lib".
  return slash == 0 ? modulePath.substr(0, 1) : modulePath.substr(0, slash);
}

void RequireComponent(const std::string& moduleFolder, const char* fileName, const char* role) {
  std::error_code ignored;
  if (std::filesystem::exists(PathFromUtf8(moduleFolder) / fileName, ignored)) return;
  throw NotLoaded("the module has no " + std::string(role) + ": " + fileName +
                  " must lie beside it, in " + Quoted(moduleFolder));
}

std::string DefaultModulePath() {
  const std::optional<std::string> directory = ProgramDirectory();
  if (!directory) {
    throw NotLoaded("cannot tell where this program lies; give the module with --module PATH");
  }
  // The path stays unnormalized: on Linux a program in /usr/bin gives
  // /usr/bin/../lib/librestclientdll.so.
  return *directory + kPathSeparators[0] + kModuleFolderFromProgram + kModuleFile;
}

// library_ is complete before the body runs, so a throw from here still unloads it.
LoadedModule::LoadedModule(const std::string& path) : path_(path), library_(path) {
  if (!library_.loaded()) {
    throw NotLoaded("cannot load the module: " + library_.loadError() +
                    " (build it with scripts/build, or give its path with --module PATH)");
  }
  void* factory = library_.find("CreateRestClient");
  if (factory == nullptr) {
    throw NotLoaded(Quoted(path) + " exports no CreateRestClient; --module must name " +
                    kModuleFile);
  }
  // Function and object pointers share one representation on this platform.
  createRestClient_ = reinterpret_cast<CreateRestClientFunction>(factory);
}

ClientPointer LoadedModule::createClient() const {
  // Owned from here on, so the throw for a missing transport still destroys the client.
  ClientPointer client(createRestClient_());
  if (!client) throw NotLoaded("the module could not make a client: its heap has no memory");
  // Without its transport a client answers -1 to every operation that needs it.
  if (client->ClearRequestHeaders() == kStatusFailed) {
    throw NotLoaded("the module has no HTTP transport: " + std::string(kTransportFile) +
                    " must lie beside it, in " + Quoted(folder()));
  }
  return client;
}

}  // namespace RESTClient::host
