// Win32 implementation of the console port.
#include "platform/console.h"

#include <windows.h>

namespace tessaro::platform {

// Only a console has a console mode; a redirected handle (file or pipe) fails the call.
bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace tessaro::platform
