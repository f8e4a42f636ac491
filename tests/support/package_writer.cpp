#include "support/package_writer.h"

#include <algorithm>

#include "launcher/package_format.h"

namespace tessaro::test {
namespace {

namespace pf = launcher::package;

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void SetU32(std::string& out, std::size_t offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[offset + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void SetText(std::string& out, std::size_t offset, std::size_t width, const std::string& text) {
  std::copy_n(text.begin(), std::min(width, text.size()), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

std::string WritePackage(const PackageLayout& layout) {
  std::string out = layout.leading;
  const auto count = static_cast<std::uint32_t>(layout.entries.size());
  PutU32(out, layout.tableFileCount.value_or(count));
  std::vector<std::uint32_t> entryOffsets;
  for (const PackageEntry& e : layout.entries) {
    entryOffsets.push_back(static_cast<std::uint32_t>(out.size()));
    PutU32(out, e.nameLength.value_or(static_cast<std::uint32_t>(e.name.size())));
    out += e.name;
    PutU32(out, static_cast<std::uint32_t>(e.dataLength.value_or(static_cast<std::int32_t>(e.data.size()))));
    out += e.data;
  }
  const auto tableEnd = static_cast<std::uint32_t>(out.size());
  for (std::size_t i = 0; i < entryOffsets.size(); ++i) {
    std::string text(pf::kIndexTextSize, layout.garbleIndex ? 'Z' : 'a');
    out += text;
    PutU32(out, layout.garbleIndex ? 0xFFFFFFF0u - static_cast<std::uint32_t>(i) : entryOffsets[i]);
  }

  std::string header(pf::kHeaderSize, '\0');
  SetU32(header, pf::kHeaderMarkOffset, pf::kHeaderMark);
  SetText(header, pf::kBookIdOffset, pf::kBookIdSize, layout.bookId);
  SetU32(header, pf::kFileCountOffset, layout.headerFileCount.value_or(count));
  SetU32(header, pf::kTableOffsetOffset, layout.tableOffset.value_or(static_cast<std::uint32_t>(layout.leading.size())));
  SetU32(header, pf::kTableEndOffsetOffset, tableEnd);
  header[pf::kKeepFilesOffset] = static_cast<char>(layout.keepFiles);
  SetText(header, pf::kMainFileNameOffset, pf::kMainFileNameSize, layout.mainFileName);
  out += header;
  PutU32(out, layout.headerSizeField);
  for (std::size_t i = 0; i < pf::kTrailerWordCount + layout.extraTrailerWords; ++i) PutU32(out, pf::kTrailerWord);
  out += layout.tail;
  return out;
}

}  // namespace tessaro::test
