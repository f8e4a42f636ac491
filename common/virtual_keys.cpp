#include "common/virtual_keys.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tessaro {
namespace {

// GDK key value -> virtual-key code, sorted by key value for a binary search. Letters and digits
// are computed instead of listed.
constexpr std::pair<std::uint32_t, int> kKeyTable[] = {
    {0x0020, 0x20},  // space
    {0x0022, 0xDE},  // quotedbl -> VK_OEM_7
    {0x0027, 0xDE},  // apostrophe
    {0x002B, 0xBB},  // plus -> VK_OEM_PLUS
    {0x002C, 0xBC},  // comma -> VK_OEM_COMMA
    {0x002D, 0xBD},  // minus -> VK_OEM_MINUS
    {0x002E, 0xBE},  // period -> VK_OEM_PERIOD
    {0x002F, 0xBF},  // slash -> VK_OEM_2
    {0x003A, 0xBA},  // colon -> VK_OEM_1
    {0x003B, 0xBA},  // semicolon
    {0x003C, 0xBC},  // less
    {0x003D, 0xBB},  // equal
    {0x003E, 0xBE},  // greater
    {0x003F, 0xBF},  // question
    {0x005B, 0xDB},  // bracketleft -> VK_OEM_4
    {0x005C, 0xDC},  // backslash -> VK_OEM_5
    {0x005D, 0xDD},  // bracketright -> VK_OEM_6
    {0x005F, 0xBD},  // underscore
    {0x0060, 0xC0},  // grave -> VK_OEM_3
    {0x007B, 0xDB},  // braceleft
    {0x007C, 0xDC},  // bar
    {0x007D, 0xDD},  // braceright
    {0x007E, 0xC0},  // asciitilde
    {0xFE03, 0x12},  // ISO_Level3_Shift (AltGr) -> VK_MENU
    {0xFE20, 0x09},  // ISO_Left_Tab (Shift+Tab) -> VK_TAB
    {0xFF08, 0x08},  // BackSpace
    {0xFF09, 0x09},  // Tab
    {0xFF0B, 0x0C},  // Clear
    {0xFF0D, 0x0D},  // Return
    {0xFF13, 0x13},  // Pause
    {0xFF14, 0x91},  // Scroll_Lock
    {0xFF1B, 0x1B},  // Escape
    {0xFF50, 0x24},  // Home
    {0xFF51, 0x25},  // Left
    {0xFF52, 0x26},  // Up
    {0xFF53, 0x27},  // Right
    {0xFF54, 0x28},  // Down
    {0xFF55, 0x21},  // Page_Up -> VK_PRIOR
    {0xFF56, 0x22},  // Page_Down -> VK_NEXT
    {0xFF57, 0x23},  // End
    {0xFF58, 0x0C},  // Begin -> VK_CLEAR
    {0xFF61, 0x2C},  // Print -> VK_SNAPSHOT
    {0xFF63, 0x2D},  // Insert
    {0xFF67, 0x5D},  // Menu -> VK_APPS
    {0xFF7F, 0x90},  // Num_Lock
    {0xFF8D, 0x0D},  // KP_Enter
    {0xFF95, 0x24},  // KP_Home
    {0xFF96, 0x25},  // KP_Left
    {0xFF97, 0x26},  // KP_Up
    {0xFF98, 0x27},  // KP_Right
    {0xFF99, 0x28},  // KP_Down
    {0xFF9A, 0x21},  // KP_Page_Up
    {0xFF9B, 0x22},  // KP_Page_Down
    {0xFF9C, 0x23},  // KP_End
    {0xFF9D, 0x0C},  // KP_Begin
    {0xFF9E, 0x2D},  // KP_Insert
    {0xFF9F, 0x2E},  // KP_Delete
    {0xFFAA, 0x6A},  // KP_Multiply
    {0xFFAB, 0x6B},  // KP_Add
    {0xFFAC, 0x6C},  // KP_Separator
    {0xFFAD, 0x6D},  // KP_Subtract
    {0xFFAE, 0x6E},  // KP_Decimal
    {0xFFAF, 0x6F},  // KP_Divide
    {0xFFB0, 0x60},  // KP_0 .. KP_9 -> VK_NUMPAD0 .. VK_NUMPAD9
    {0xFFB1, 0x61}, {0xFFB2, 0x62}, {0xFFB3, 0x63}, {0xFFB4, 0x64}, {0xFFB5, 0x65},
    {0xFFB6, 0x66}, {0xFFB7, 0x67}, {0xFFB8, 0x68}, {0xFFB9, 0x69}, {0xFFE1, 0x10},  // Shift_L -> VK_SHIFT
    {0xFFE2, 0x10},                                                                  // Shift_R
    {0xFFE3, 0x11},  // Control_L -> VK_CONTROL
    {0xFFE4, 0x11},  // Control_R
    {0xFFE5, 0x14},  // Caps_Lock -> VK_CAPITAL
    {0xFFE7, 0x12},  // Meta_L -> VK_MENU
    {0xFFE8, 0x12},  // Meta_R
    {0xFFE9, 0x12},  // Alt_L
    {0xFFEA, 0x12},  // Alt_R
    {0xFFEB, 0x5B},  // Super_L -> VK_LWIN
    {0xFFEC, 0x5C},  // Super_R -> VK_RWIN
    {0xFFFF, 0x2E},  // Delete
};

// F1 (0xFFBE) .. F24 (0xFFD5) -> VK_F1 (0x70) .. VK_F24 (0x87); kept out of the table above.
constexpr std::uint32_t kGdkF1 = 0xFFBE;
constexpr std::uint32_t kGdkF24 = 0xFFD5;
constexpr int kVirtualKeyF1 = 0x70;

constexpr bool TableIsSorted() {
  for (std::size_t i = 1; i < std::size(kKeyTable); ++i)
    if (kKeyTable[i - 1].first >= kKeyTable[i].first) return false;
  return true;
}
static_assert(TableIsSorted(), "the key table must be sorted by key value, without repeats");

}  // namespace

int VirtualKeyFromGdkKeyval(std::uint32_t keyval) {
  if (keyval >= 'A' && keyval <= 'Z') return static_cast<int>(keyval);
  if (keyval >= 'a' && keyval <= 'z') return static_cast<int>(keyval - 'a' + 'A');
  if (keyval >= '0' && keyval <= '9') return static_cast<int>(keyval);
  if (keyval >= kGdkF1 && keyval <= kGdkF24) return kVirtualKeyF1 + static_cast<int>(keyval - kGdkF1);
  const auto it = std::lower_bound(std::begin(kKeyTable), std::end(kKeyTable), keyval,
                                   [](const auto& entry, std::uint32_t key) { return entry.first < key; });
  return it != std::end(kKeyTable) && it->first == keyval ? it->second : 0;
}

}  // namespace tessaro
