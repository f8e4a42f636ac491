// Sends the viewer window a request the way another program does, and reports what became of the
// window.
//   window_request TITLE MESSAGE PARAMETER [minimised | post]
// Finds the top-level window titled TITLE (waiting up to 30 s); with "minimised" it minimises the
// window first and waits until it is. Then it posts MESSAGE with PARAMETER as the first parameter;
// with "post" it ends there (exit 0). Otherwise it waits up to 10 s for the window to be restored
// and in the foreground, prints "restored foreground" or what it saw instead, and exits 0 only in
// the first case.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WaitFor(bool (*test)(HWND), HWND window, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (test(window)) return true;
    Sleep(50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: window_request TITLE MESSAGE PARAMETER [minimised]\n", stderr);
    return 2;
  }
  HWND window = nullptr;
  for (int i = 0; i < 600 && !window; ++i) {
    window = FindWindowA(nullptr, argv[1]);
    if (!window) Sleep(50);
  }
  if (!window) {
    std::fprintf(stderr, "no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  if (argc > 4 && std::string(argv[4]) == "minimised") {
    ShowWindow(window, SW_MINIMIZE);
    if (!WaitFor([](HWND w) { return IsIconic(w) != FALSE; }, window, 10)) {
      std::fputs("the window could not be minimised\n", stderr);
      return 1;
    }
  }
  const UINT message = static_cast<UINT>(std::atoi(argv[2]));
  const WPARAM parameter = static_cast<WPARAM>(static_cast<LONG_PTR>(std::atoi(argv[3])));
  PostMessageA(window, message, parameter, 0);
  if (argc > 4 && std::string(argv[4]) == "post") return 0;
  const bool done = WaitFor(
      [](HWND w) { return !IsIconic(w) && IsWindowVisible(w) && GetForegroundWindow() == w; }, window, 10);
  if (done) {
    std::puts("restored foreground");
    return 0;
  }
  std::printf("%s %s\n", IsIconic(window) ? "minimised" : "restored",
              GetForegroundWindow() == window ? "foreground" : "background");
  return 1;
}
