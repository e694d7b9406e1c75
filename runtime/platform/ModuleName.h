// How a Windows module name becomes the file the loader opens.
//   NAME.dll (".dll" in any case)  -> libNAME.so, searched for
//   any other bare name            -> used unchanged, searched for
//   /absolute/path/NAME.dll        -> /absolute/path/libNAME.so, opened as given
// Refused: relative paths (they would resolve against the working directory,
// or climb out of a module's directory with ".."), backslashes, the names
// "." and "..", a bare ".dll", and text that is not valid UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::platform {

struct ModuleFile {
  bool isAbsolutePath;  // false: a bare file name to search for
  std::string path;     // UTF-8
};

// False for a refused name. May throw std::bad_alloc.
bool ResolveModuleFile(std::u16string_view name, ModuleFile& file);

// Whether the name has no directory part (only such names match in-process
// registrations).
bool IsBareModuleName(std::u16string_view name) noexcept;

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) noexcept;

}  // namespace RESTClient::platform
