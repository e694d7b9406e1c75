/*
 * Turns console events and requests from other processes into one named event, on which wait()
 * blocks.
 */
#include <windows.h>

#include <stdexcept>
#include <string>

#include "StopSignals.h"

namespace RESTClient::sampleserver {

namespace {

// The console's handler runs on a thread of its own; it only sets the event.
HANDLE consoleStopEvent = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      SetEvent(consoleStopEvent);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

StopSignals::StopSignals() {
  const std::wstring name = L"Local\\restclient-stop-" + std::to_wstring(GetCurrentProcessId());
  // Manual reset and not set at first: once set, it stays set, so a stop that comes before wait()
  // is still seen.
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  if (stopEvent_ == nullptr) {
    throw std::runtime_error("cannot make the stop event (error " + std::to_string(GetLastError()) +
                             ")");
  }
  consoleStopEvent = stopEvent_;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
  // The handler goes first, so that no new console event uses the handle after it is closed.
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  consoleStopEvent = nullptr;
  CloseHandle(stopEvent_);
}

bool StopSignals::wait(int seconds) const {
  // The longest lifetime, 86400 seconds, gives 86,400,000, which a DWORD holds.
  const DWORD milliseconds = seconds <= 0 ? 0 : static_cast<DWORD>(seconds) * 1000u;
  return WaitForSingleObject(stopEvent_, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace RESTClient::sampleserver
