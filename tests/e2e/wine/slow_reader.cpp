// A reader program for ".opf" books: beside itself it notes the file it was given, takes six
// seconds, then writes a marker, so a test can tell whether the launcher waited for it.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string folder = self;
  folder.erase(folder.find_last_of('\\') + 1);
  if (FILE* started = std::fopen((folder + "reader.started").c_str(), "w")) {
    std::fputs(argc > 1 ? argv[1] : "", started);
    std::fclose(started);
  }
  Sleep(6000);  // longer than a reader that hands the book on to a running instance
  if (FILE* ended = std::fopen((folder + "reader.ended").c_str(), "w")) std::fclose(ended);
  return 0;
}
