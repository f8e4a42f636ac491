// Stands in for the system's registration tool beside the viewer, where the viewer's search for
// "regsvr32" finds it first. It appends its command line to the file named by
// TESSARO_REGSVR32_LOG, one line per run, and then registers or unregisters the library the way
// the system tool does (loading it and calling its entry point), or fails at once when
// TESSARO_REGSVR32_FAIL is set.
//   regsvr32 [/s] [/u] "LIBRARY"     exit 0 on success, 3 when told to fail, 4 when the call fails
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
  const char* line = GetCommandLineA();
  if (const char* log = std::getenv("TESSARO_REGSVR32_LOG")) {
    if (FILE* file = std::fopen(log, "ab")) {
      std::fprintf(file, "%s\n", line);
      std::fclose(file);
    }
  }
  if (std::getenv("TESSARO_REGSVR32_FAIL")) return 3;

  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  bool unregister = false;
  std::wstring library;
  for (int i = 1; i < count; ++i) {
    const std::wstring arg = args[i];
    if (arg == L"/u" || arg == L"/U")
      unregister = true;
    else if (arg[0] != L'/')
      library = arg;
  }
  LocalFree(args);
  HMODULE module = LoadLibraryW(library.c_str());
  if (!module) return 4;
  using Entry = HRESULT(STDAPICALLTYPE*)();
  auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(
      GetProcAddress(module, unregister ? "DllUnregisterServer" : "DllRegisterServer")));
  const HRESULT hr = entry ? entry() : E_FAIL;
  FreeLibrary(module);
  return SUCCEEDED(hr) ? 0 : 4;
}
