#pragma once
// What the DLL's parts share: its own module, and the count of live objects and server locks that
// decides whether the DLL may be unloaded.

#include <windows.h>

#include <string>

namespace tessaro::interface_library {

HMODULE ModuleHandle();
// The full path of this DLL.
std::wstring ModulePath();

// One per live object or LockServer(TRUE); DllCanUnloadNow answers S_OK only at zero.
void AddModuleReference();
void ReleaseModuleReference();
long ModuleReferences();

}  // namespace tessaro::interface_library
