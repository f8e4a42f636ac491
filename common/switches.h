#pragma once
// Command-line switches of the form "/name=value", and the splitting of a raw command line.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tessaro {

// Looks for the first argument after args[0] (the program path, never searched) that begins with
// sw, letter case ignored (ASCII), and is longer than sw. On success value receives the rest of
// that argument in the letter case given, and the result is true; otherwise value is "" and the
// result false. An argument exactly equal to sw is skipped; an empty argument ends the list.
bool FindSwitchValue(const std::vector<std::string>& args, std::string_view sw, std::string& value);

// Splits a command line into its arguments, the program path first. Bytes 0x01 to 0x20 separate
// arguments (bytes from 0x80 up are ordinary characters); a double quote opens a run that lasts to
// the next double quote (or to the end of the text), in which separators are ordinary characters;
// the quote characters themselves are dropped. An argument that comes out empty (such as "")
// ends the list and is not returned. The text ends at its first NUL byte. Never fails.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The command line as the system hands it to a program: one text still to be split (Windows), or
// the argument list already split (Linux).
using RawCommandLine = std::variant<std::string, std::vector<std::string>>;

// The program's arguments, program path first: a text goes through SplitCommandLine, a list is
// taken as it is.
std::vector<std::string> CommandLineArguments(const RawCommandLine& raw);

}  // namespace tessaro
