#include <windows.h>

#include "PrivateTempFile.h"
#include "Utf8.h"

namespace RESTClient::host {

std::optional<std::string> MakePrivateTempFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return std::nullopt;
  wchar_t name[MAX_PATH + 1];
  // Makes the file; the user's temporary folder is the user's own.
  if (GetTempFileNameW(folder, L"rct", 0, name) == 0) return std::nullopt;
  std::u16string units;
  for (const wchar_t* unit = name; *unit != 0; ++unit) units += static_cast<char16_t>(*unit);
  return Utf8FromUtf16(units);
}

}  // namespace RESTClient::host
