#pragma once
// Command-line switches of the form "/name=value".

#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// Looks for the first argument after args[0] (the program path, never searched) that begins with
// sw, letter case ignored (ASCII), and is longer than sw. On success value receives the rest of
// that argument in the letter case given, and the result is true; otherwise value is "" and the
// result false. An argument exactly equal to sw is skipped; an empty argument ends the list.
bool FindSwitchValue(const std::vector<std::string>& args, std::string_view sw, std::string& value);

}  // namespace tessaro
