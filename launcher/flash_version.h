#pragma once
// The version rules of the Flash runtime check, on the texts the components port reads.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/components.h"

namespace tessaro::launcher {

// The version text given when a file has no version resource or no translation table.
inline constexpr char kUnknownVersion[] = "????";

// True when the major part of versionText, read as a decimal integer, is at least minimumText
// read the same way. The major part is the text in front of the first "," or, when there is none,
// the first "."; it is empty (so not an integer) when there is neither. A text that is not an
// optionally signed run of decimal digits fitting in 64 bits, on either side, gives false.
bool MajorVersionAtLeast(std::string_view versionText, std::string_view minimumText);

// The sub-block of the "FileVersion" string for a translation entry: "\StringFileInfo\" + the
// language (low 16 bits) and then the code page (high 16 bits), each as 4 upper-case hexadecimal
// digits, + "\FileVersion".
std::string FileVersionSubBlock(std::uint32_t translation);

// The version text of a read resource: kUnknownVersion when resource is null or has no translation
// table; else its "FileVersion" string for the first translation ("" when missing). Every ","
// becomes ".", so 9,0,124,0 reads 9.0.124.0.
std::string VersionTextFromResource(platform::VersionResource* resource);

// VersionTextFromResource of the file's version resource, as the port reads it.
std::string GetFileVersionText(platform::Components& components, const std::string& file);

}  // namespace tessaro::launcher
