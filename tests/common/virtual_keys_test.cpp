/*
 * Checks VirtualKeyFromGdkKeyval, which turns a GDK keyval into a Windows virtual-key code, with 0
 * for keys that have no fixed code. Each row is one keyval and its expected code, and the label is
 * used as the test name unchanged.
 */
#include "common/virtual_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro {
namespace {

// A virtualKey of 0 means the keyval must map to no key at all.
struct KeyCase {
  const char* label;
  std::uint32_t keyval;
  int virtualKey;
};

class VirtualKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Each row's keyval must map to exactly its expected code.
TEST_P(VirtualKeyTest, GivesTheWindowsCode) {
  EXPECT_EQ(VirtualKeyFromGdkKeyval(GetParam().keyval), GetParam().virtualKey);
}

// Both letter cases give one code. Shifted symbols share their key's code, as colon does with
// semicolon and quote with apostrophe, but a symbol whose key is not fixed, such as '!', gets 0.
// Keypad keys without Num Lock map like the main keys, and Shift+Tab's keyval maps to Tab. Only F1
// through F24 are mapped, and the keyvals on either side give 0, as do Latin-1 letters, Unicode
// keyvals, the void symbol and zero.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTest,
    ::testing::Values(
        KeyCase{"lower_a", 0x61, 65}, KeyCase{"capital_A", 0x41, 65}, KeyCase{"lower_z", 0x7A, 90},
        KeyCase{"capital_Z", 0x5A, 90}, KeyCase{"digit_0", 0x30, 48}, KeyCase{"digit_9", 0x39, 57},
        KeyCase{"space", 0x20, 32}, KeyCase{"escape", 0xFF1B, 27}, KeyCase{"return", 0xFF0D, 13},
        KeyCase{"keypad_enter", 0xFF8D, 13}, KeyCase{"tab", 0xFF09, 9}, KeyCase{"shift_tab", 0xFE20, 9},
        KeyCase{"backspace", 0xFF08, 8}, KeyCase{"left", 0xFF51, 37}, KeyCase{"up", 0xFF52, 38},
        KeyCase{"right", 0xFF53, 39}, KeyCase{"down", 0xFF54, 40}, KeyCase{"page_up", 0xFF55, 33},
        KeyCase{"page_down", 0xFF56, 34}, KeyCase{"home", 0xFF50, 36}, KeyCase{"end", 0xFF57, 35},
        KeyCase{"insert", 0xFF63, 45}, KeyCase{"delete", 0xFFFF, 46},
        KeyCase{"keypad_up_without_numlock", 0xFF97, 38}, KeyCase{"keypad_delete", 0xFF9F, 46},
        KeyCase{"f1", 0xFFBE, 112}, KeyCase{"f12", 0xFFC9, 123}, KeyCase{"f24", 0xFFD5, 135},
        KeyCase{"keypad_0", 0xFFB0, 96}, KeyCase{"keypad_9", 0xFFB9, 105},
        KeyCase{"keypad_multiply", 0xFFAA, 106}, KeyCase{"keypad_divide", 0xFFAF, 111},
        KeyCase{"left_shift", 0xFFE1, 16}, KeyCase{"right_control", 0xFFE4, 17},
        KeyCase{"left_alt", 0xFFE9, 18}, KeyCase{"caps_lock", 0xFFE5, 20}, KeyCase{"left_super", 0xFFEB, 91},
        KeyCase{"menu", 0xFF67, 93}, KeyCase{"semicolon", 0x3B, 186}, KeyCase{"colon_same_key", 0x3A, 186},
        KeyCase{"comma", 0x2C, 188}, KeyCase{"slash", 0x2F, 191}, KeyCase{"grave", 0x60, 192},
        KeyCase{"bracket_left", 0x5B, 219}, KeyCase{"apostrophe", 0x27, 222},
        KeyCase{"quote_same_key", 0x22, 222},
        // No code: these must not reach the page as some other key.
        KeyCase{"exclam_has_no_fixed_key", 0x21, 0}, KeyCase{"f25_past_the_range", 0xFFD6, 0},
        KeyCase{"before_f1", 0xFFBD, 0}, KeyCase{"latin1_e_acute", 0xE9, 0},
        KeyCase{"unicode_keyval", 0x01000416, 0}, KeyCase{"void_symbol", 0xFFFFFF, 0}, KeyCase{"zero", 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tessaro
