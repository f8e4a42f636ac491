/*
 * Parses and writes the checked-in deviation list, one whitespace-separated record per line, keyed
 * by case ID and mode through DeviationKey. ParseDeviations does not stop on a bad line: a short
 * line, an unknown mode, a line whose expected and actual answers agree, or a repeated key each
 * adds a "line N: ..." message to problems and is left out of the map. FormatDeviation writes one
 * record back in the same field order that ParseDeviations reads.
 */
#include "xml/conformance/conformance_deviations.h"

#include <sstream>

namespace tessaro::xml::conformance {

std::string DeviationKey(const std::string& id, const std::string& mode) { return id + ' ' + mode; }

std::map<std::string, TDeviation> ParseDeviations(const std::string& text,
                                                  std::vector<std::string>& problems) {
  std::map<std::string, TDeviation> list;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Dropping a trailing CR lets a file with CRLF endings parse the same as one with LF endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A '#' counts only in the first column; a line with blanks before '#' is parsed as a record.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    std::istringstream fields(line);
    TDeviation d;
    d.Line = number;
    fields >> d.Id >> d.Mode >> d.Expected >> d.Ours >> d.Category;
    std::getline(fields >> std::ws, d.Reason);
    const std::string where = "line " + std::to_string(number) + ": ";
    // An empty Reason means the line ran out before the sixth field, so every short line is
    // reported here, before the mode is checked.
    if (d.Reason.empty()) {
      problems.push_back(where + "needs ID MODE EXPECTED OURS CATEGORY REASON");
    } else if (d.Mode != "parse" && d.Mode != "validate") {
      problems.push_back(where + "mode \"" + d.Mode + "\" is neither parse nor validate");
    } else if (d.Expected == d.Ours) {
      problems.push_back(where + "lists no deviation (expected and ours are both " + d.Ours + ")");
    } else if (!list.emplace(DeviationKey(d.Id, d.Mode), d).second) {
      problems.push_back(where + d.Id + " " + d.Mode + " is listed twice");
    }
  }
  return list;
}

std::string FormatDeviation(const TDeviation& d) {
  return d.Id + ' ' + d.Mode + ' ' + d.Expected + ' ' + d.Ours + ' ' + d.Category + ' ' + d.Reason;
}

}  // namespace tessaro::xml::conformance
