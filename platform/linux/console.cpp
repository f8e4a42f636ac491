// POSIX implementation of the console port.
#include "platform/console.h"

#include <unistd.h>

namespace tessaro::platform {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace tessaro::platform
