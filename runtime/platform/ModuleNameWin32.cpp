// Windows: a module name is the file's own name; only the paths that could
// resolve against the working directory or the current drive are refused.
#include "platform/ModuleName.h"

namespace RESTClient::platform {
namespace {

bool IsSeparator(char16_t unit) {
  return unit == u'\\' || unit == u'/';
}

bool IsAsciiLetter(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// "C:\..." or "C:/...": the one form of absolute path accepted.
bool StartsWithDrive(std::u16string_view name) {
  return name.size() >= 3 && IsAsciiLetter(name[0]) && name[1] == u':' && IsSeparator(name[2]);
}

}  // namespace

bool ResolveModuleFile(std::u16string_view name, ModuleFile& file) {
  const size_t separator = name.find_last_of(u"\\/");
  const bool absolute = StartsWithDrive(name);
  if (separator != std::u16string_view::npos && !absolute) return false;
  // A colon past the drive names a drive-relative path or a stream.
  if (name.find(u':', absolute ? 2 : 0) != std::u16string_view::npos) return false;
  const std::u16string_view fileName =
      separator == std::u16string_view::npos ? name : name.substr(separator + 1);
  if (!IsAcceptedFileName(fileName)) return false;
  file.isAbsolutePath = absolute;
  return ModuleNameToUtf8(name, file.path);
}

}  // namespace RESTClient::platform
