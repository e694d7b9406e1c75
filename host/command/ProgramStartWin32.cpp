#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "ProgramStart.h"
#include "Utf8.h"

namespace RESTClient::host {

namespace {

std::u16string Units(const wchar_t* text) {
  std::u16string units;
  for (; *text != 0; ++text) units += static_cast<char16_t>(*text);
  return units;
}

std::wstring WideText(const std::u16string& units) {
  return std::wstring(units.begin(), units.end());
}

}  // namespace

// The narrow argv holds the arguments in the ANSI code page, without the
// characters that it lacks: the UTF-16 command line holds them all.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromUtf16(Units(wide[i])));
  LocalFree(wide);
  return arguments;
}

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

const char* EnvironmentVariable(const char* name) {
  static std::map<std::string, std::string> values;
  const std::optional<std::u16string> wideName = Utf16FromUtf8(name);
  const wchar_t* value = wideName ? _wgetenv(WideText(*wideName).c_str()) : nullptr;
  if (value == nullptr) return nullptr;
  std::string& held = values[name];
  held = Utf8FromUtf16(Units(value));
  return held.c_str();
}

// _wputenv_s changes the C runtime's copy, which the transport's getenv
// reads, and the process environment, which GetEnvironmentVariableW reads.
bool SetProgramEnvironment(const char* name, const std::string& value) {
  const std::optional<std::u16string> wideName = Utf16FromUtf8(name);
  const std::optional<std::u16string> wideValue = Utf16FromUtf8(value);
  if (!wideName || !wideValue) return false;
  return _wputenv_s(WideText(*wideName).c_str(), WideText(*wideValue).c_str()) == 0;
}

void UnsetProgramEnvironment(const char* name) {
  const std::optional<std::u16string> wideName = Utf16FromUtf8(name);
  if (wideName) _wputenv_s(WideText(*wideName).c_str(), L"");
}

}  // namespace RESTClient::host
