#pragma once
// The console port: what a command-line program needs to know about its terminal.

namespace tessaro::platform {

// True when the standard error stream goes to a terminal that a person watches; false when it
// goes to a file, a pipe or nowhere. Progress that redraws one line is shown only then.
bool StandardErrorIsTerminal();

}  // namespace tessaro::platform
