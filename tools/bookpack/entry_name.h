#pragma once
// The names a package entry may have. The launcher joins entry names to the book folder on
// Windows and Linux, so a name must mean the same file on both and stay below that folder.

#include <optional>
#include <string>
#include <string_view>

namespace tessaro::bookpack {

// Why the name can't be an entry name, or nullopt when it can. Accepted: components separated by
// "\", each made of printable ASCII other than the characters Windows forbids in file names
// (< > : " / | ? *), not made of dots and blanks only; no leading, trailing or doubled separator;
// no longer than the launcher accepts (TExtractBook::kMaxEntryNameLength).
std::optional<std::string> EntryNameProblem(std::string_view name);

// A relative path written with "/" or "\" separators, turned into entry-name form ("\" only),
// with "." components and redundant separators removed ("./pages//a.html" -> "pages\a.html").
std::string ToEntryName(std::string_view relativePath);

// A stored name (or header text) as it may be shown on a terminal: bytes outside printable ASCII
// (control characters could drive the terminal) are written as \xNN.
std::string Printable(std::string_view text);

}  // namespace tessaro::bookpack
