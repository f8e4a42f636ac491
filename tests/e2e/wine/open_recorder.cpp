// The program a test's file association starts: appends its command line to the file named by
// TESSARO_OPEN_LOG, one line per run, so the test sees which file the shell opened.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main() {
  if (const char* log = std::getenv("TESSARO_OPEN_LOG")) {
    if (FILE* file = std::fopen(log, "ab")) {
      std::fprintf(file, "%s\n", GetCommandLineA());
      std::fclose(file);
    }
  }
  return 0;
}
