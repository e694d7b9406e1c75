#include <io.h>
#include <windows.h>

#include "Terminal.h"

namespace RESTClient::host {

bool IsTerminal(std::FILE* stream) {
  // _isatty alone also says yes for NUL, a character device.
  const intptr_t handle = _get_osfhandle(_fileno(stream));
  DWORD mode = 0;
  return handle != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

}  // namespace RESTClient::host
