#pragma once
// The checked-in list of conformance cases whose answer differs from the suite's expectation on
// purpose, and of "error" cases whose answer is recorded so that a change is noticed.
//
// One case per line: ID MODE EXPECTED OURS CATEGORY REASON...
// (MODE "parse" or "validate"; EXPECTED "either" for an "error" case; REASON runs to the end of
// the line). Blank lines and lines starting with '#' are ignored.

#include <map>
#include <string>
#include <vector>

namespace tessaro::xml::conformance {

struct TDeviation {
  std::string Id;
  std::string Mode;
  std::string Expected;
  std::string Ours;
  std::string Category;
  std::string Reason;
  int Line = 0;
};

// Keyed by DeviationKey(Id, Mode). A malformed or repeated line is reported in problems
// ("line N: ...") and left out.
std::map<std::string, TDeviation> ParseDeviations(const std::string& text,
                                                  std::vector<std::string>& problems);

std::string DeviationKey(const std::string& id, const std::string& mode);

// One line of the list for a deviation (the inverse of ParseDeviations).
std::string FormatDeviation(const TDeviation& deviation);

}  // namespace tessaro::xml::conformance
