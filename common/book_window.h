#pragma once
// What the launcher's window and the viewer's window do alike: they cover the desktop's work area,
// keep their edit control out of sight above the client area, take the page's title as caption
// and application title, and pass key releases to the page's script. Where the two differ (the
// launcher's closing keys), a parameter says which.

#include <string>

#include "platform/browser.h"
#include "platform/ui.h"

namespace tessaro {

// The edit control both windows carry, as designed: "edtMock" at (24, 32), 121 x 21.
inline constexpr platform::Rect kEdtMockDesign{24, 32, 24 + 121, 32 + 21};
// The page function every key release is passed to, with its Windows virtual-key code.
inline constexpr char kHandleKeyboardFormat[] = "handleKeyboard(%d)";

// Places the window's frame exactly over the work area; over the whole screen, from (0, 0), when
// the work area is unknown.
void PlaceOverWorkArea(platform::Window& window);

// Control bounds moved up by their own designed top (32 becomes -32), the size kept: a control of
// the designed height then lies entirely above the client area.
platform::Rect AboveClientArea(const platform::Rect& design);

// Caption := title; the application's title := title in the system's 8-bit text.
void ShowTitle(platform::Ui& ui, platform::Window& window, const std::u16string& title);

// A page function call with one whole number: format ("handleKeyboard(%d)") with number.
std::string PageCall(const char* format, int number);

// Runs a script text in the page the browser shows; nothing when no page is loaded, and errors
// the script raises are swallowed.
void RunPageScript(platform::Browser& browser, const std::string& text);

// The keys of a book window. With closeKeys set, Escape or F12 pressed closes the window and
// other keys pressed do nothing; a key released runs "handleKeyboard(<code>)" in the page, with
// or without closeKeys. Other keyboard messages are ignored. Always false: the control still gets
// the message.
bool HandleChildKey(platform::Window& window, const platform::KeyMessage& message, bool closeKeys);

}  // namespace tessaro
