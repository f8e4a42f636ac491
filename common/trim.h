#pragma once
// Trimming of 8-bit text.

#include <string>
#include <string_view>

namespace tessaro {

// Removes leading and trailing bytes 0x00 to 0x20 (blanks and control characters); bytes from
// 0x80 up are kept.
std::string TrimControls(std::string_view text);

}  // namespace tessaro
