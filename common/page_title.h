#pragma once
// The title of a book's start page, read the same way by both programs: a plain line scan, not an
// HTML parser, over the page's raw bytes.

#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// The lines of a page: the text is taken up to its first NUL byte; a line ends at CR, at LF or at
// the pair CR LF, and the line ends are not part of the lines. A last line without a line end
// counts; a line end at the very end of the text adds no empty line. "" gives no lines.
std::vector<std::string_view> SplitPageLines(std::string_view text);

// The same lines as SplitPageLines, one at a time, without storing them (a page of millions of
// empty lines costs no memory). The text must outlive the reader.
class PageLineReader {
 public:
  explicit PageLineReader(std::string_view text);
  // The next line; false after the last one.
  bool Next(std::string_view& line);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The page title: within the first 11 lines, the first line that, decoded from UTF-8, holds both
// "<title>" and "</title>" (ASCII letter case ignored) gives the decoded text between the first
// "<title>" and the first "</title>", in its own letter case; "" when "</title>" comes first.
// "" when no line in that range holds both tags (a title split over two lines is not found).
std::u16string ReadPageTitle(std::string_view pageText);

}  // namespace tessaro
