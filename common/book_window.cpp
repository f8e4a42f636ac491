/*
 * Implements the window behaviour the launcher and the viewer share: placement, the hidden edit
 * control, caption and title, and keys. HandleChildKey is the only caller here of PageCall and
 * RunPageScript. It builds "handleKeyboard(<code>)" and passes it on, and RunPageScript runs it
 * only when a document is loaded.
 */
#include "common/book_window.h"

#include <cstdio>

#include "common/virtual_keys.h"

namespace tessaro {

void PlaceOverWorkArea(platform::Window& window) {
  platform::Rect area;
  if (const auto workArea = window.WorkArea()) {
    area = *workArea;
  } else {
    const platform::Size screen = window.ScreenSize();
    area = {0, 0, screen.width, screen.height};
  }
  window.SetBounds(area);
}

platform::Rect AboveClientArea(const platform::Rect& design) {
  platform::Rect moved = design;
  // Example: the designed top of 32 and height of 21 give top -32 and bottom -11, so the control's
  // lowest edge sits 11 pixels above the client area.
  moved.top = -design.top;
  moved.bottom = moved.top + design.Height();
  return moved;
}

void ShowTitle(platform::Ui& ui, platform::Window& window, const std::u16string& title) {
  window.SetCaption(title);
  window.SetApplicationTitle(ui.ToSystemText(title));
}

std::string PageCall(const char* format, int number) {
  char text[48];
  // The buffer of 48 bytes is enough for kHandleKeyboardFormat with any int: 15 characters, up to
  // 11 for the number, then ")" and the NUL. A longer format would be cut off by snprintf.
  std::snprintf(text, sizeof text, format, number);
  return text;
}

void RunPageScript(platform::Browser& browser, const std::string& text) {
  if (!browser.HasDocument()) return;
  try {
    browser.RunScript(text);
  } catch (...) {
    // A page without the function, or a script that fails, simply loses the call.
  }
}

bool HandleChildKey(platform::Window& window, const platform::KeyMessage& message, bool closeKeys) {
  if (closeKeys && message.message == platform::kKeyDownMessage) {
    if (message.virtualKey == kVirtualKeyEscape || message.virtualKey == kVirtualKeyF12) window.Close();
  } else if (message.message == platform::kKeyUpMessage) {
    RunPageScript(window.WebBrowser(), PageCall(kHandleKeyboardFormat, message.virtualKey));
  }
  // Every branch reaches this line, including the branch that closes the window.
  return false;
}

}  // namespace tessaro
