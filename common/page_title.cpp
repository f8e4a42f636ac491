/*
 * Reads a start page's title by scanning lines, not parsing HTML. PageLineReader walks the bytes
 * without copying, and SplitPageLines collects its lines. ReadPageTitle decodes each of the first
 * lines to UTF-16 and looks for both tags with FindTag, so every offset it uses counts UTF-16
 * units.
 */
#include "common/page_title.h"

#include "common/ascii_case.h"
#include "common/utf8.h"

namespace tessaro {
namespace {

// Position of an ASCII lower-case tag in a decoded line, letter case ignored; npos when absent.
std::size_t FindTag(const std::u16string& line, std::string_view tag) {
  if (line.size() < tag.size()) return std::u16string::npos;
  for (std::size_t i = 0; i + tag.size() <= line.size(); ++i) {
    std::size_t k = 0;
    while (k < tag.size() && line[i + k] < 0x80 && AsciiLower(line[i + k]) == tag[k]) ++k;
    if (k == tag.size()) return i;
  }
  return std::u16string::npos;
}

}  // namespace

// With no NUL, find returns npos and substr keeps the whole text.
PageLineReader::PageLineReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

bool PageLineReader::Next(std::string_view& line) {
  // A line end at the very end has already moved pos_ to the size, so no empty line follows it.
  if (pos_ >= text_.size()) return false;
  const std::size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string_view::npos) {
    line = text_.substr(pos_);
    pos_ = text_.size();
    return true;
  }
  line = text_.substr(pos_, end - pos_);
  // CR LF is taken as one line end, and a lone CR or LF is taken as one. Example: "a\r\nb" gives
  // "a", then pos_ 3 gives "b".
  pos_ = end + ((text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1);
  return true;
}

std::vector<std::string_view> SplitPageLines(std::string_view text) {
  std::vector<std::string_view> lines;
  PageLineReader reader(text);
  for (std::string_view line; reader.Next(line);) lines.push_back(line);
  return lines;
}

std::u16string ReadPageTitle(std::string_view pageText) {
  constexpr std::size_t kTitleLines = 11;
  constexpr std::string_view kOpen = "<title>";
  constexpr std::string_view kClose = "</title>";
  PageLineReader lines(pageText);
  std::string_view bytes;
  for (std::size_t n = 0; n < kTitleLines && lines.Next(bytes); ++n) {
    const std::u16string line = Utf8ToWide(bytes);
    const std::size_t open = FindTag(line, kOpen);
    if (open == std::u16string::npos) continue;
    // The closing tag is searched from the start of the line. For "</title><title>x</title>",
    // close (0) is not past begin (15), so the result is "".
    const std::size_t close = FindTag(line, kClose);
    if (close == std::u16string::npos) continue;
    const std::size_t begin = open + kOpen.size();
    // Example: in "<title>Hi</title>", open is 0, begin is 7 and close is 9, which gives "Hi".
    return close > begin ? line.substr(begin, close - begin) : std::u16string();
  }
  return {};
}

}  // namespace tessaro
