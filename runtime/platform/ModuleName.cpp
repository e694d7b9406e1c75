// What the two platforms' rules for module names share.
#include "platform/ModuleName.h"

#include "platform/TextOutput.h"
#include "platform/Utf8Encoder.h"
#include "text/AsciiCase.h"

namespace RESTClient::platform {

bool IsBareModuleName(std::u16string_view name) noexcept {
  return name.find_first_of(u"/\\") == std::u16string_view::npos;
}

bool IsAcceptedFileName(std::u16string_view fileName) noexcept {
  if (fileName.empty() || fileName == u"." || fileName == u"..") return false;
  // A bare suffix has no stem: on Linux ".dll" would otherwise map to "lib.so".
  return !text::EqualsIgnoringAsciiCase(fileName, kWindowsModuleSuffix);
}

bool EndsWithWindowsModuleSuffix(std::u16string_view fileName) noexcept {
  // The length test must come first: for a shorter name the subtraction would wrap and substr
  // would throw out of this noexcept function.
  return fileName.size() >= kWindowsModuleSuffix.size() &&
         text::EqualsIgnoringAsciiCase(
             fileName.substr(fileName.size() - kWindowsModuleSuffix.size()), kWindowsModuleSuffix);
}

bool ModuleNameToUtf8(std::u16string_view name, std::string& utf8) {
  bool replaced = false;
  // Two passes: this one has no buffer and only measures, so a refused name leaves `utf8`
  // untouched and the second pass writes into a string of exactly the measured size.
  TextOutput<char> measure(nullptr, 0);
  EncodeUtf8(name.data(), name.size(), "", measure, &replaced);
  if (replaced || measure.Failed()) return false;
  utf8.resize(static_cast<size_t>(measure.Result()));
  if (utf8.empty()) return true;
  TextOutput<char> output(utf8.data(), measure.Result());
  EncodeUtf8(name.data(), name.size(), "", output, &replaced);
  return !output.Failed();
}

}  // namespace RESTClient::platform
