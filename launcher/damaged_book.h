#pragma once
// What the user is told when a book's package is there but can't be unpacked whole.

#include <string>

#include "launcher/extract_book.h"

namespace tessaro::launcher {

// One plain sentence per kind of failure, "%s" being the book file.
inline constexpr char kBookTruncatedMessage[] = "The book %s is damaged: it ends before all of its files.";
inline constexpr char kBookTableMessage[] = "The book %s is damaged: its list of files can't be read.";
inline constexpr char kBookUnsafeNameMessage[] =
    "The book %s was not opened: it names a file that would lie outside its folder.";
inline constexpr char kBookLinkMessage[] =
    "The book %s was not opened: its folder holds a link that leads elsewhere.";
inline constexpr char kBookCannotWriteMessage[] =
    "The book %s could not be unpacked: its files can't be written (the disk may be full or the folder "
    "read-only).";

// The message for a failed extraction of bookFile, or "" when the failure is not to be reported:
// no failure, no package at all (a bare launcher ends silently), or the user's own "Abort".
std::string DamagedBookMessage(ExtractFailure failure, const std::string& bookFile);

}  // namespace tessaro::launcher
