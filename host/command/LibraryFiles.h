// The file names of the module and of the components that the program asks
// about, and where the module lies from the program's folder: the Linux
// build installs the libraries in ../lib beside bin/, the Windows build
// puts every DLL beside the EXE.
#pragma once

namespace RESTClient::host {

#if defined(_WIN32)
inline constexpr const char* kModuleFile = "restclientdll.dll";
inline constexpr const char* kModuleFolderFromProgram = "";  // the program's own folder
inline constexpr const char* kTransportFile = "tqhttpclient190.dll";
inline constexpr const char* kOAuthComponentFile = "tqoauth190.dll";
inline constexpr const char* kGridletComponentFile = "tqgridlet190.dll";
// Either separator ends a folder's name.
inline constexpr const char* kPathSeparators = "\\/";
#else
inline constexpr const char* kModuleFile = "librestclientdll.so";
inline constexpr const char* kModuleFolderFromProgram = "../lib/";
inline constexpr const char* kTransportFile = "libtqhttpclient190.so";
inline constexpr const char* kOAuthComponentFile = "libtqoauth190.so";
inline constexpr const char* kGridletComponentFile = "libtqgridlet190.so";
inline constexpr const char* kPathSeparators = "/";
#endif

}  // namespace RESTClient::host
