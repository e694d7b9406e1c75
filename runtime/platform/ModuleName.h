// How a Windows module name becomes the file the loader opens.
// On Linux (ModuleNamePosix.cpp):
//   NAME.dll (".dll" in any case)  -> libNAME.so, searched for
//   any other bare name            -> used unchanged, searched for
//   /absolute/path/NAME.dll        -> /absolute/path/libNAME.so, opened as given
//   Refused: relative paths (they would resolve against the working
//   directory, or climb out of a module's directory with ".."), backslashes.
// On Windows (ModuleNameWin32.cpp) the name is the file's own:
//   a bare name                    -> searched for
//   C:\absolute\path\NAME.dll      -> opened as given ('\' and '/' alike)
//   Refused: relative paths (either separator), paths from the root of the
//   current drive ("\dir\NAME.dll"), drive-relative names ("C:NAME.dll"),
//   any other colon, and paths without a drive (UNC).
// Refused on both: the names "." and "..", a bare ".dll", and text that is
// not valid UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::platform {

inline constexpr std::u16string_view kWindowsModuleSuffix = u".dll";

struct ModuleFile {
  bool isAbsolutePath;  // false: a bare file name to search for
  std::string path;     // UTF-8
};

// False for a refused name. May throw std::bad_alloc.
bool ResolveModuleFile(std::u16string_view name, ModuleFile& file);

// Whether the name has no directory part (only such names match in-process
// registrations). Both separators count, on both platforms.
bool IsBareModuleName(std::u16string_view name) noexcept;

// --- Shared by the two platforms' rules ------------------------------------

// The last part of a path: not empty, ".", ".." or ".dll" alone.
bool IsAcceptedFileName(std::u16string_view fileName) noexcept;

// ".dll" in any case.
bool EndsWithWindowsModuleSuffix(std::u16string_view fileName) noexcept;

// False when the name holds an unpaired surrogate: such a name has no file.
// May throw std::bad_alloc.
bool ModuleNameToUtf8(std::u16string_view name, std::string& utf8);

}  // namespace RESTClient::platform
