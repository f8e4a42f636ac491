// Waits for the message box titled "Information", prints its text to stdout and presses its OK
// button, so a test can compare what the launcher said with the exact text.
//   dialog_reader [TIMEOUT_SECONDS]   exit 0 when a box was read, 1 when none came in time
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Found {
  std::string text;
  HWND button = nullptr;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM data) {
  Found& found = *reinterpret_cast<Found*>(data);
  char className[64] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Static") == 0) {
    char text[4096] = {};
    GetWindowTextA(child, text, sizeof text);
    // The icon is a Static without text.
    if (text[0] != '\0') {
      if (!found.text.empty()) found.text += '\n';
      found.text += text;
    }
  } else if (lstrcmpiA(className, "Button") == 0 && found.button == nullptr) {
    found.button = child;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  for (int waited = 0; waited < seconds * 10; ++waited) {
    HWND box = FindWindowA("#32770", "Information");
    if (box != nullptr && IsWindowVisible(box)) {
      Found found;
      EnumChildWindows(box, VisitChild, reinterpret_cast<LPARAM>(&found));
      std::fputs(found.text.c_str(), stdout);
      std::fflush(stdout);
      if (found.button != nullptr)
        SendMessageA(found.button, BM_CLICK, 0, 0);
      else
        PostMessageA(box, WM_CLOSE, 0, 0);
      return 0;
    }
    Sleep(100);
  }
  std::fputs("no message box titled \"Information\"\n", stderr);
  return 1;
}
