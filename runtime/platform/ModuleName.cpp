#include "platform/ModuleName.h"

#include "platform/TextOutput.h"
#include "platform/Utf8Encoder.h"

namespace RESTClient::platform {
namespace {

constexpr std::u16string_view kWindowsSuffix = u".dll";

char16_t LowerAscii(char16_t unit) noexcept {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool EndsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view suffix) noexcept {
  return text.size() >= suffix.size() &&
         EqualsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// False when the text holds an unpaired surrogate: such a name has no file.
bool ToUtf8(std::u16string_view text, std::string& utf8) {
  bool replaced = false;
  TextOutput<char> measure(nullptr, 0);
  EncodeUtf8(text.data(), text.size(), "", measure, &replaced);
  if (replaced || measure.Failed()) return false;
  utf8.resize(static_cast<size_t>(measure.Result()));
  if (utf8.empty()) return true;
  TextOutput<char> output(utf8.data(), measure.Result());
  EncodeUtf8(text.data(), text.size(), "", output, &replaced);
  return !output.Failed();
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool IsBareModuleName(std::u16string_view name) noexcept {
  return name.find_first_of(u"/\\") == std::u16string_view::npos;
}

bool ResolveModuleFile(std::u16string_view name, ModuleFile& file) {
  if (name.empty() || name.find(u'\\') != std::u16string_view::npos) return false;
  const size_t slash = name.rfind(u'/');
  if (slash != std::u16string_view::npos && name.front() != u'/') return false;
  const std::u16string_view directory =
      slash == std::u16string_view::npos ? std::u16string_view() : name.substr(0, slash + 1);
  const std::u16string_view fileName =
      slash == std::u16string_view::npos ? name : name.substr(slash + 1);
  if (fileName.empty() || fileName == u"." || fileName == u"..") return false;

  std::u16string mapped(directory);
  if (EndsWithIgnoringAsciiCase(fileName, kWindowsSuffix)) {
    const std::u16string_view stem = fileName.substr(0, fileName.size() - kWindowsSuffix.size());
    if (stem.empty()) return false;
    mapped.append(u"lib").append(stem).append(u".so");
  } else {
    mapped.append(fileName);
  }
  file.isAbsolutePath = !directory.empty();
  return ToUtf8(mapped, file.path);
}

}  // namespace RESTClient::platform
