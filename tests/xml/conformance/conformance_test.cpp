// The XML conformance suite (xmltest, sun, oasis and ibm collections of xmlconf) through the
// document parser. Every case must answer as the suite expects or as the deviation list says,
// exactly: a case outside the list that changes its answer fails, and so does a listed case that
// no longer deviates. The counts go to stdout and to conformance_<mode>.txt in the working
// folder (the build folder under ctest).
//
// TESSARO_CONFORMANCE_LIST=FILE writes the list as this run found it into FILE (reasons of
// cases already listed kept, new ones marked "unsorted"), for updating the checked-in one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "xml/conformance/conformance_catalog.h"
#include "xml/conformance/conformance_deviations.h"
#include "xml/conformance/conformance_run.h"

namespace tessaro::xml::conformance {
namespace {

// Generous: the slowest case takes well under a second even under the sanitizers or Wine; a
// case past this is stuck, not slow.
constexpr double kCaseSecondsLimit = 30.0;

const std::vector<std::string> kCollections = {"xmltest", "sun", "oasis", "ibm"};

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct TTally {
  std::map<std::string, int> Total;     // by type
  std::map<std::string, int> Answered;  // by type and answer: "not-wf rejected as not-wf"
  std::map<std::string, int> Category;  // deviations by category
  double SlowestSeconds = 0;
  std::string SlowestId;
};

std::string Summary(TCaseMode mode, const TTally& tally, std::size_t cases) {
  std::ostringstream out;
  out << "conformance (" << ModeName(mode) << "): " << cases << " cases\n";
  for (const auto& [type, total] : tally.Total) {
    out << "  " << type << ": " << total << " (";
    bool first = true;
    for (const auto& [key, count] : tally.Answered) {
      if (key.rfind(type + ' ', 0) != 0) continue;
      out << (first ? "" : ", ") << key.substr(type.size() + 1) << ' ' << count;
      first = false;
    }
    out << ")\n";
  }
  out << "  deviations by category:";
  for (const auto& [category, count] : tally.Category) out << ' ' << category << ' ' << count;
  out << "\n  slowest case: " << tally.SlowestId << " " << tally.SlowestSeconds << " s\n";
  return out.str();
}

void CheckMode(TCaseMode mode) {
  const std::string shared = EnvOr("TESSARO_SHARED_DIR", "");
  const std::string source = EnvOr("TESSARO_SOURCE_DIR", "");
  ASSERT_FALSE(shared.empty() || source.empty())
      << "TESSARO_SHARED_DIR and TESSARO_SOURCE_DIR must name the shared and source folders";
  const std::vector<TConformanceCase> cases = ReadConformanceCatalog(shared + "/xmlconf", kCollections);
  ASSERT_GT(cases.size(), 1000u) << "the catalog lists too few cases";

  std::vector<std::string> problems;
  std::map<std::string, TDeviation> listed =
      ParseDeviations(ReadText(source + "/tests/xml/conformance/conformance_deviations.txt"), problems);
  for (const std::string& problem : problems) ADD_FAILURE() << "deviation list " << problem;

  const std::string modeName(ModeName(mode));
  std::vector<TDeviation> found;  // what this run finds, for TESSARO_CONFORMANCE_LIST
  TTally tally;
  std::size_t run = 0;
  for (const TConformanceCase& c : cases) {
    const std::string expected = ExpectedAnswer(c, mode);
    // Only documents that are well-formed or whose answer is recorded mean anything when
    // validating.
    if (mode == TCaseMode::Validate && (c.Type == "not-wf" || c.Type == "error")) continue;
    ++run;
    const TCaseAnswer answer = RunCase(c, mode);
    EXPECT_LT(answer.Seconds, kCaseSecondsLimit) << c.Id << " took too long";
    if (answer.Seconds > tally.SlowestSeconds) {
      tally.SlowestSeconds = answer.Seconds;
      tally.SlowestId = c.Id;
    }
    ++tally.Total[c.Type];
    ++tally.Answered[c.Type + ' ' + answer.Answer];

    const std::string key = DeviationKey(c.Id, modeName);
#ifdef _WIN32
    // There "nul" names the null device, which the reader refuses to read as an entity, so the
    // case is refused as the suite expects, for that reason.
    if (c.Id == "not-wf-sa-082") {
      EXPECT_EQ(answer.Answer, "not-wf") << answer.Detail;
      listed.erase(key);
      continue;
    }
#endif
    const auto entry = listed.find(key);
    const std::string listedExpected = expected.empty() ? "either" : expected;
    if (entry != listed.end()) {
      const TDeviation& d = entry->second;
      EXPECT_EQ(d.Ours, answer.Answer)
          << c.Id << " (" << c.Type << ", line " << d.Line << " of the list) now answers " << answer.Answer
          << ": " << answer.Detail;
      EXPECT_EQ(d.Expected, listedExpected) << c.Id << " (line " << d.Line << " of the list)";
      ++tally.Category[d.Category];
      if (answer.Answer != expected) {
        TDeviation now = d;
        now.Ours = answer.Answer;
        found.push_back(now);
      }
      listed.erase(entry);
    } else if (answer.Answer != expected) {
      ADD_FAILURE() << c.Id << " (" << c.Type << ", " << c.Path << ") answers " << answer.Answer
                    << (expected.empty() ? ", not recorded in the list" : ", expected " + expected) << ": "
                    << answer.Detail;
      found.push_back({c.Id, modeName, listedExpected, answer.Answer, "unsorted",
                       answer.Detail.empty() ? "-" : answer.Detail, 0});
    }
  }
  for (const auto& [key, d] : listed) {
    if (d.Mode == modeName)
      ADD_FAILURE() << "line " << d.Line << " of the deviation list names " << d.Id
                    << ", which is no case of the suite run in this mode";
  }

  const std::string summary = Summary(mode, tally, run);
  std::cout << summary;
  std::ofstream("conformance_" + modeName + ".txt") << summary;
  const std::string listFile = EnvOr("TESSARO_CONFORMANCE_LIST", "");
  if (!listFile.empty()) {
    std::ofstream out(listFile, std::ios::app);
    for (const TDeviation& d : found) out << FormatDeviation(d) << '\n';
  }
}

TEST(XmlConformanceTest, WellFormednessAnswersAreExpectedOrListed) { CheckMode(TCaseMode::Parse); }

// The valid and invalid documents again, with the validation step: an invalid document must
// give at least one finding, a valid one none.
TEST(XmlConformanceTest, ValidationAnswersAreExpectedOrListed) { CheckMode(TCaseMode::Validate); }

}  // namespace
}  // namespace tessaro::xml::conformance
