#pragma once
// The link definitions of a book: symbolic ids that pages use in their link requests, mapped to
// file paths, read from "UrlDefinition.xml" beside the viewer.

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tessaro::viewer {

inline constexpr char kUrlDefinitionFile[] = "UrlDefinition.xml";

// One kept entry of the file; the list runs in reverse file order.
struct TUrlDefinition {
  std::string Id;    // trimmed, never empty
  std::string Url;   // trimmed, never empty
  std::string Hint;  // trimmed; kept, not used
  std::unique_ptr<TUrlDefinition> Next;

  TUrlDefinition() = default;
  TUrlDefinition(std::string id, std::string url, std::string hint, std::unique_ptr<TUrlDefinition> next)
      : Id(std::move(id)), Url(std::move(url)), Hint(std::move(hint)), Next(std::move(next)) {}
  // Releases the rest of the list one entry at a time, so a long list can't exhaust the stack.
  ~TUrlDefinition();
  TUrlDefinition(const TUrlDefinition&) = delete;
  TUrlDefinition& operator=(const TUrlDefinition&) = delete;
};

// The url of the first entry whose id equals id, ASCII letter case ignored; "" when none does.
// Since the list is reversed, of entries sharing an id the one last in the file wins.
std::string FindDefinitionUrl(const TUrlDefinition* first, std::string_view id);

// Reads folder + "UrlDefinition.xml" (folder ends in a separator) with our XML parser. The
// document element must be named "definitions" and the entries are its child elements named
// "definition" (names compared ignoring case); deeper elements are not read. Each entry's "id",
// "url" and "hint" attributes are trimmed of bytes up to 0x20; an entry without id or url is
// dropped; every kept entry goes in front of the list. A missing file, one the parser rejects,
// or another document element gives an empty list (nullptr), without a message.
std::unique_ptr<TUrlDefinition> LoadUrlDefinitions(platform::Files& files, const std::string& folder);

}  // namespace tessaro::viewer
