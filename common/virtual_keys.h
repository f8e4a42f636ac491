#pragma once
// Key codes as Windows numbers them (virtual-key codes), so a page's handleKeyboard receives the
// same number for the same key on every platform.

#include <cstdint>

namespace tessaro {

inline constexpr int kVirtualKeyEscape = 0x1B;
inline constexpr int kVirtualKeyF12 = 0x7B;

// The Windows virtual-key code of a GDK key value (the numbers of gdk/gdkkeysyms.h, passed as
// plain integers): letters of either case give 'A'..'Z' (65..90), digits '0'..'9', the arrows
// 37..40, Escape 27, F1..F24 112..135, keypad keys their VK_NUMPAD/VK_MULTIPLY... codes, and US
// punctuation its VK_OEM codes (the shifted sign of a key gives the same code as the key). 0 for a
// key value that has no virtual-key code.
int VirtualKeyFromGdkKeyval(std::uint32_t keyval);

}  // namespace tessaro
