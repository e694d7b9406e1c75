// Linux: a Windows module name becomes the shared library of that stem.
#include "platform/ModuleName.h"

namespace RESTClient::platform {

bool ResolveModuleFile(std::u16string_view name, ModuleFile& file) {
  if (name.empty() || name.find(u'\\') != std::u16string_view::npos) return false;
  const size_t slash = name.rfind(u'/');
  // A slash is accepted only in a name that starts with one: "dir/A.dll" and "../A.dll" stop here.
  if (slash != std::u16string_view::npos && name.front() != u'/') return false;
  // The trailing slash stays in, so even "/A.dll" has a non-empty directory, which is what marks
  // it absolute below.
  const std::u16string_view directory =
      slash == std::u16string_view::npos ? std::u16string_view() : name.substr(0, slash + 1);
  const std::u16string_view fileName =
      slash == std::u16string_view::npos ? name : name.substr(slash + 1);
  if (!IsAcceptedFileName(fileName)) return false;

  std::u16string mapped(directory);
  // The stem keeps its case: "/opt/Foo.DLL" becomes "/opt/libFoo.so".
  if (EndsWithWindowsModuleSuffix(fileName)) {
    const std::u16string_view stem =
        fileName.substr(0, fileName.size() - kWindowsModuleSuffix.size());
    mapped.append(u"lib").append(stem).append(u".so");
  } else {
    mapped.append(fileName);
  }
  file.isAbsolutePath = !directory.empty();
  return ModuleNameToUtf8(mapped, file.path);
}

}  // namespace RESTClient::platform
