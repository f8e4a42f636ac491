#pragma once
// Path syntax as pure functions. Windows and Linux differ only in syntax here, so every routine
// takes the path style and the Windows forms (C:\B\start.html, \\server\share) are tested everywhere.

#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

enum class PathStyle { Windows, Posix };

// The folder separator of a style: '\' on Windows, '/' on Posix.
char Separator(PathStyle style);

// True for the separators of a style: '\' and '/' on Windows, '/' on Posix.
bool IsSeparator(PathStyle style, char c);

// base + separator + name; no separator is added when base is empty. A separator that base already
// ends in is kept (the result then holds two), as the file systems accept.
std::string JoinPath(PathStyle style, std::string_view base, std::string_view name);

// The folder part of a path, without its final separator ("C:\B\x.htm" -> "C:\B"); "" when there is none.
std::string ExtractFileDir(PathStyle style, std::string_view path);

// The folder part of a path with its final separator ("C:\B\x.htm" -> "C:\B\"); "" when there is
// none.
std::string ExtractFilePath(PathStyle style, std::string_view path);

// The drive of a path: Windows "C:" for "C:\B\x.htm", "\\server\share" for "\\server\share\x.htm",
// "" for a path without one; Posix: always "".
std::string ExtractFileDrive(PathStyle style, std::string_view path);

// The name after the last separator (and, on Windows, after a drive colon).
std::string ExtractFileName(PathStyle style, std::string_view path);

// The extension of the name part, with its dot (".opf"); "" when the name has none.
std::string ExtractFileExt(PathStyle style, std::string_view path);

// Splits a package entry name into its components. '\' and '/' both separate folders, whatever
// the style; empty components (doubled separators) are dropped. Returns false, with no
// components, for a name that could leave the folder it is unpacked into: empty, absolute
// (leading separator), with a drive ("C:...") or UNC prefix, or with a component made of dots and blanks only
// ("..", ". ."), or with a component that holds a ':' or a NUL.
bool SplitEntryName(std::string_view name, std::vector<std::string>& components);

}  // namespace tessaro
