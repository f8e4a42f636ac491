/*
 * Copies text minus its leading and trailing bytes 0x00 to 0x20, scanning inward from both ends;
 * empty or all-blank input yields an empty string.
 */
#include "common/trim.h"

namespace tessaro {

std::string TrimControls(std::string_view text) {
  // The cast to unsigned keeps bytes from 0x80 from counting as blanks.
  const auto isControlOrBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isControlOrBlank(text[begin])) ++begin;
  while (end > begin && isControlOrBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace tessaro
