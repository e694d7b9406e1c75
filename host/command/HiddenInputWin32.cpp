#include <windows.h>

#include "HiddenInput.h"
#include "Utf8.h"

namespace RESTClient::host {

namespace {

// The longest line taken; a password is far shorter.
constexpr size_t kLongestLine = 64 * 1024;

// What the console control handler restores when Ctrl-C or a closed
// window ends the program while it waits.
HANDLE restoreInput = INVALID_HANDLE_VALUE;
DWORD restoreMode = 0;

BOOL WINAPI RestoreOnEnd(DWORD) {
  if (restoreInput != INVALID_HANDLE_VALUE) SetConsoleMode(restoreInput, restoreMode);
  return FALSE;  // the default handling ends the program
}

class Handle {
 public:
  explicit Handle(const wchar_t* name)
      : handle_(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

void WriteText(HANDLE output, const std::u16string& text) {
  DWORD written = 0;
  WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::u16string ReadLine(HANDLE input) {
  std::u16string line;
  wchar_t unit = 0;
  DWORD count = 0;
  while (line.size() < kLongestLine && ReadConsoleW(input, &unit, 1, &count, nullptr) &&
         count == 1 && unit != L'\n') {
    if (unit != L'\r') line += static_cast<char16_t>(unit);
  }
  return line;
}

}  // namespace

std::optional<std::string> ReadHiddenLine(const std::string& prompt) {
  const Handle input(L"CONIN$");
  const Handle output(L"CONOUT$");
  DWORD mode = 0;
  if (input.get() == INVALID_HANDLE_VALUE || output.get() == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(input.get(), &mode)) {
    return std::nullopt;
  }
  restoreInput = input.get();
  restoreMode = mode;
  SetConsoleCtrlHandler(RestoreOnEnd, TRUE);
  // Off before the prompt shows: nothing typed at it is echoed.
  SetConsoleMode(input.get(), (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                                  ENABLE_PROCESSED_INPUT);
  WriteText(output.get(), Utf16FromUtf8(prompt).value_or(u""));
  const std::u16string line = ReadLine(input.get());
  SetConsoleMode(input.get(), mode);
  SetConsoleCtrlHandler(RestoreOnEnd, FALSE);
  restoreInput = INVALID_HANDLE_VALUE;
  WriteText(output.get(), u"\r\n");
  return Utf8FromUtf16(line);
}

}  // namespace RESTClient::host
