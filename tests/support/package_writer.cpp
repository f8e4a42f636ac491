/*
 * Assembles a package in file order: the leading bytes, the file count, each entry's frame
 * followed by its data, then one index record per entry, then a footer built from the encoded
 * header, the size field and the trailer words, and finally the tail. Each override in the layout
 * replaces just one written value, so the other bytes stay consistent.
 */
#include "support/package_writer.h"

#include "launcher/package_codec.h"

namespace tessaro::test {

namespace pf = launcher::package;

std::string WritePackage(const PackageLayout& layout) {
  std::string out = layout.leading;
  const auto count = static_cast<std::uint32_t>(layout.entries.size());
  out += pf::U32Bytes(layout.tableFileCount.value_or(count));
  std::vector<std::uint32_t> entryOffsets;
  for (const PackageEntry& e : layout.entries) {
    // Offsets are absolute positions in the output, taken before each frame; the index records
    // point at them.
    entryOffsets.push_back(static_cast<std::uint32_t>(out.size()));
    out += pf::EncodeEntryFrame(
        e.nameLength.value_or(static_cast<std::uint32_t>(e.name.size())), e.name,
        static_cast<std::uint32_t>(e.dataLength.value_or(static_cast<std::int32_t>(e.data.size()))));
    out += e.data;
  }
  const auto tableEnd = static_cast<std::uint32_t>(out.size());
  for (std::size_t i = 0; i < entryOffsets.size(); ++i) {
    out += pf::EncodeIndexRecord(
        std::string(pf::kIndexTextSize, layout.garbleIndex ? 'Z' : 'a'),
        layout.garbleIndex ? 0xFFFFFFF0u - static_cast<std::uint32_t>(i) : entryOffsets[i]);
  }

  pf::Header header;
  header.bookId = layout.bookId;
  header.fileCount = layout.headerFileCount.value_or(count);
  // By default the table starts right after the leading bytes, at the count word.
  header.tableOffset = layout.tableOffset.value_or(static_cast<std::uint32_t>(layout.leading.size()));
  // This is the position just after the last entry's data, which is where the index begins.
  header.tableEndOffset = tableEnd;
  header.keepFilesByte = layout.keepFiles;
  header.mainFileName = layout.mainFileName;
  out += pf::EncodeFooter(pf::EncodeHeader(header), layout.headerSizeField,
                          pf::kTrailerWordCount + layout.extraTrailerWords);
  out += layout.tail;
  return out;
}

}  // namespace tessaro::test
