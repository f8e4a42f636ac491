#pragma once
// Runs arbitrary bytes through the document parser the way the fuzz target does; shared by the
// fuzz target and the corpus test. No real file or network is reached: every local file a
// document names (external subsets and entities) reads as the same text from the input.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "xml/dom/document.h"
#include "xml/writer/document_writer.h"
#include "xml/dom/dom_exception.h"
#include "xml/input/file_stream.h"
#include "support/unsupported_files.h"
#include "xml/parser_error.h"
#include "xml/reader/tree_compare.h"
#include "xml/reader/xml_parser.h"

namespace tessaro::xml::test {

// A read-only file system in which every path is one file with the same content, or in which
// nothing exists.
class TOneTextFiles final : public tessaro::test::UnsupportedFiles {
 public:
  explicit TOneTextFiles(std::optional<std::string> content)
      : UnsupportedFiles(PathStyle::Posix), content_(std::move(content)) {}

  // Whether the files are regular files; false makes each a device.
  bool regular = true;

  std::unique_ptr<platform::File> Open(const std::string&, platform::FileAccess access, platform::FileShare,
                                       platform::FileDisposition disposition) override {
    if (!content_ || access != platform::FileAccess::Read ||
        disposition != platform::FileDisposition::OpenExisting)
      return nullptr;
    return std::make_unique<TTextFile>(*content_, regular);
  }
  bool FileExists(const std::string&) override { return content_.has_value(); }
  std::optional<std::uint32_t> GetAttributes(const std::string&) override {
    if (!content_) return std::nullopt;
    return platform::kAttrReadOnly;
  }
  std::string CurrentDirectory() override { return "/"; }

 private:
  class TTextFile final : public platform::File {
   public:
    TTextFile(const std::string& text, bool regular) : text_(text), regular_(regular) {}
    bool IsRegular() override { return regular_; }
    std::size_t Read(void* buffer, std::size_t size) override {
      const std::size_t count = std::min(size, text_.size() - std::min(position_, text_.size()));
      if (count > 0) std::memcpy(buffer, text_.data() + position_, count);
      position_ += count;
      return count;
    }
    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::int64_t Seek(std::int64_t offset, platform::SeekOrigin origin) override {
      std::int64_t base = 0;
      if (origin == platform::SeekOrigin::Current) base = static_cast<std::int64_t>(position_);
      if (origin == platform::SeekOrigin::End) base = static_cast<std::int64_t>(text_.size());
      if (base + offset < 0) return -1;
      position_ = static_cast<std::size_t>(base + offset);
      return base + offset;
    }
    std::int64_t Size() override { return static_cast<std::int64_t>(text_.size()); }
    bool Truncate() override { return false; }

   private:
    const std::string& text_;
    bool regular_;
    std::size_t position_ = 0;
  };

  std::optional<std::string> content_;
};

// Writes document (WriteDocument) and reads the text again with files for its external files;
// "" when the same tree came back (tree_compare.h), else what differs, with the written text.
inline std::string RoundTripDifference(TIcXMLDocument& document, platform::Files& files) {
  std::string written;
  try {
    written = DocumentText(document);
  } catch (const EIcXMLParserError& error) {
    return "writing raised " + error.Message();
  }
  TIcXMLParser parser;
  parser.SetRetrieveInternetURI(false);
  TExternalAccess access;
  access.Files = &files;
  parser.SetExternalAccess(access);
  std::unique_ptr<TIcXMLDocument> copy;
  try {
    TXMLStringStream stream(written);
    parser.ParseStream(stream, copy);
  } catch (const EIcXMLParserError& error) {
    return "the written text is refused at line " + std::to_string(error.Line()) + ": " + error.Message() +
           "\n" + written;
  } catch (const EIcDOMException& error) {
    return std::string("the written text is refused: ") + error.what() + "\n" + written;
  }
  const std::string difference = TreeDifference(document, *copy);
  return difference.empty() ? difference : difference + "\n" + written;
}

// Where the text of the external files starts, when the input holds one.
inline constexpr std::string_view kExternalTextMark = "\n--external--\n";

// The first byte chooses: bit 0 StandardXML, bit 1 the external-entity mode, bit 2 no
// validation, bit 3 entity text parsed through ParseEntityText, bit 4 FormatedOutput off. The rest is the
// document, up to kExternalTextMark; what follows the mark is the text of every local file it names (with no
// mark, no file exists). Only EIcXMLParserError and EIcDOMException may end a run; returns whether the parse
// succeeded. With roundTrip, a document that was read (valid or not) is also written and read back, and
// roundTrip receives RoundTripDifference's answer.
inline bool DriveParser(std::string_view bytes, std::string* roundTrip = nullptr) {
  if (bytes.empty()) return false;
  const auto control = static_cast<unsigned char>(bytes[0]);
  bytes.remove_prefix(1);
  std::optional<std::string> external;
  if (const std::size_t mark = bytes.find(kExternalTextMark); mark != std::string_view::npos) {
    external = std::string(bytes.substr(mark + kExternalTextMark.size()));
    bytes = bytes.substr(0, mark);
  }
  TOneTextFiles files(std::move(external));
  TIcXMLParser parser;
  parser.SetStandardXML((control & 1) != 0);
  parser.SetParseMode((control & 2) != 0 ? TParseMode::ExternalEntity : TParseMode::Document);
  parser.SetValidateDocument((control & 4) == 0);
  parser.SetRetrieveInternetURI(false);
  parser.SetFormatedOutput((control & 16) == 0);
  TExternalAccess access;
  access.Files = &files;
  parser.SetExternalAccess(access);
  try {
    if ((control & 8) != 0) {
      TIcXMLDocument document;
      parser.ParseEntityText(std::string(bytes), document);
      return true;
    }
    TXMLStringStream stream{std::string(bytes)};
    std::unique_ptr<TIcXMLDocument> document;
    const bool ok = parser.ParseStream(stream, document);
    // A document that was read is validated again on its own.
    if (ok) parser.Validate(document.get());
    if (roundTrip) *roundTrip = RoundTripDifference(*document, files);
    return ok;
  } catch (const EIcXMLParserError&) {
  } catch (const EIcDOMException&) {
  }
  return false;
}

}  // namespace tessaro::xml::test
