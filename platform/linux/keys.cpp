// GDK key events as Windows keyboard messages.
#include "common/virtual_keys.h"
#include "platform/linux/ui_gtk.h"

namespace tessaro::platform::gtk {

std::optional<KeyMessage> KeyMessageOf(const GdkEventKey& event) {
  const unsigned message = event.type == GDK_KEY_RELEASE ? kKeyUpMessage : kKeyDownMessage;
  int code = VirtualKeyFromGdkKeyval(event.keyval);
  if (code == 0) {
    // A shifted sign ("!" on the "1" key): the key's own value, without modifiers, names the key.
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    guint base = 0;
    if (keymap && gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, GdkModifierType(0),
                                                      event.group, &base, nullptr, nullptr, nullptr))
      code = VirtualKeyFromGdkKeyval(base);
  }
  if (code == 0) return std::nullopt;
  return KeyMessage{message, code};
}

}  // namespace tessaro::platform::gtk
