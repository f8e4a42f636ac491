#include "common/page_title.h"

#include <cstdint>

namespace tessaro {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The range the second byte of a sequence must fall in; it rules out overlong forms, encoded
// surrogates and values above U+10FFFF, so each of those ends the sequence at its first byte.
void SecondByteRange(unsigned char lead, unsigned char& low, unsigned char& high) {
  low = 0x80;
  high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
}

void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

char AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char>(c - u'A' + 'a') : static_cast<char>(c); }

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

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
    } else {
      out += kReplacement;  // a stray continuation byte or a byte that never starts a sequence
      ++i;
      continue;
    }
    unsigned char low = 0;
    unsigned char high = 0;
    SecondByteRange(lead, low, high);
    std::size_t taken = 1;
    bool complete = true;
    while (taken < length) {
      if (i + taken >= text.size()) {
        complete = false;
        break;
      }
      const auto b = static_cast<unsigned char>(text[i + taken]);
      const bool fits = taken == 1 ? (b >= low && b <= high) : IsContinuation(b);
      if (!fits) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
      ++taken;
    }
    if (complete)
      AppendCodePoint(out, cp);
    else
      out += kReplacement;  // the maximal subpart read so far counts as one error
    i += taken;
  }
  return out;
}

PageLineReader::PageLineReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

bool PageLineReader::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const std::size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string_view::npos) {
    line = text_.substr(pos_);
    pos_ = text_.size();
    return true;
  }
  line = text_.substr(pos_, end - pos_);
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
    const std::size_t close = FindTag(line, kClose);
    if (close == std::u16string::npos) continue;
    const std::size_t begin = open + kOpen.size();
    return close > begin ? line.substr(begin, close - begin) : std::u16string();
  }
  return {};
}

}  // namespace tessaro
