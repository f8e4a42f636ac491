// Validating documents against their DTD: our parser (ParseFile, then Validate) against libxml2's
// xmllint (--valid --noout) on the same files, in the same run. Both run as child processes, so
// processor time and peak resident memory are measured alike; each is also run without
// validation (our parse alone, xmllint --noout), so the cost of the validation itself shows.
//
// The documents, written into a temporary folder before the timing starts:
//   ids         items with an ID each and an IDREF to another item (forward and backward
//               references), 5,000 to 50,000 of each; 50,000 make about 5 MB. Every reference
//               resolves, so the document is valid. The series shows how our validation grows
//               with the number of IDs.
//   attributes  2,000 elements with 200 declared attributes each (CDATA, NMTOKEN, NMTOKENS,
//               enumerations, one ID and one IDREF), all given; about 12 MB.
//
// usage: xml_validate_bench [--runs N]
//        xml_validate_bench --child parse|validate FILE    (one reading, as the comparison runs it)
//        xml_validate_bench --write ids N|attributes FILE  (only writes a document, to profile)

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "xml/xml.h"

namespace fs = std::filesystem;
using tessaro::bench::ChildRun;
using tessaro::bench::Median;
using tessaro::bench::RunChild;

namespace {

// --- the documents ---

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed | 1) {}
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  std::uint64_t state_;
};

void WriteIdDocument(const fs::path& path, int items) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<!DOCTYPE library [\n"
         "  <!ELEMENT library (section+)>\n"
         "  <!ELEMENT section (title, item+)>\n"
         "  <!ATTLIST section id ID #REQUIRED>\n"
         "  <!ELEMENT title (#PCDATA)>\n"
         "  <!ELEMENT item (#PCDATA | em)*>\n"
         "  <!ATTLIST item id ID #REQUIRED see IDREF #REQUIRED\n"
         "                 kind (book | map | letter) \"book\">\n"
         "  <!ELEMENT em (#PCDATA)>\n"
         "]>\n"
         "<library>\n";
  Random random(static_cast<std::uint64_t>(items));
  constexpr int kPerSection = 100;
  char line[256];
  for (int i = 0; i < items; ++i) {
    if (i % kPerSection == 0) {
      if (i > 0) out << "  </section>\n";
      std::snprintf(line, sizeof line, "  <section id=\"s%d\">\n    <title>Section %d</title>\n",
                    i / kPerSection, i / kPerSection);
      out << line;
    }
    const auto target = static_cast<int>(random.Next() % static_cast<std::uint64_t>(items));
    std::snprintf(line, sizeof line,
                  "    <item id=\"i%d\" see=\"i%d\"%s>Entry %d of the printed catalogue, "
                  "<em>see</em> also %d</item>\n",
                  i, target, i % 7 == 0 ? " kind=\"map\"" : "", i, target);
    out << line;
  }
  out << "  </section>\n</library>\n";
  if (!out) throw std::runtime_error("can't write " + path.string());
}

constexpr int kDeclaredAttributes = 200;

// The type and a valid value of attribute n of a row, for row r.
struct AttributeShape {
  std::string type;
  std::string value;
};

AttributeShape AttributeOf(int n, int r) {
  switch (n) {
    case 0:
      return {"ID", "r" + std::to_string(r)};
    case 1:
      return {"IDREF", "r" + std::to_string(r > 0 ? r - 1 : 0)};
    default:
      break;
  }
  switch (n % 4) {
    case 0:
      return {"CDATA", "value " + std::to_string(r * 7 + n) + " of the row, in full, with detail"};
    case 1:
      return {"NMTOKEN", "token-" + std::to_string(r + n) + "-of-the-table"};
    case 2:
      return {"NMTOKENS", "alpha" + std::to_string(n) + " beta" + std::to_string(r) + " gamma"};
    default:
      return {"(crimson | emerald | cobalt)", n % 3 == 0 ? "crimson" : "emerald"};
  }
}

void WriteAttributeDocument(const fs::path& path, int rows) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<!DOCTYPE table [\n"
         "  <!ELEMENT table (row+)>\n"
         "  <!ELEMENT row EMPTY>\n"
         "  <!ATTLIST row\n";
  for (int n = 0; n < kDeclaredAttributes; ++n)
    out << "    a" << n << ' ' << AttributeOf(n, 0).type << " #REQUIRED\n";
  out << "  >\n]>\n<table>\n";
  for (int r = 0; r < rows; ++r) {
    out << "  <row";
    for (int n = 0; n < kDeclaredAttributes; ++n) {
      out << (n % 8 == 0 ? "\n    " : " ") << 'a' << n << "=\"" << AttributeOf(n, r).value << '"';
    }
    out << "/>\n";
  }
  out << "</table>\n";
  if (!out) throw std::runtime_error("can't write " + path.string());
}

// --- our side, in a child ---

double CpuSince(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// Prints "parse-seconds validate-seconds findings first-finding" for the parent.
int RunOurs(const std::string& mode, const std::string& file) {
  using namespace tessaro::xml;
  TXMLParser parser;
  TXMLDocument document;
  const std::clock_t start = std::clock();
  try {
    parser.ParseFile(file, document);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ours: %s\n", error.what());
    return 1;
  }
  const double parseSeconds = CpuSince(start);
  double validateSeconds = 0;
  std::size_t findings = 0;
  std::string first = "-";
  if (mode == "validate") {
    const std::clock_t validateStart = std::clock();
    parser.Validate(&document);
    validateSeconds = CpuSince(validateStart);
    findings = parser.Errors().Count();
    if (findings > 0) first = parser.Errors().Items(0).Message();
  }
  std::printf("%.6f %.6f %zu %s\n", parseSeconds, validateSeconds, findings, first.c_str());
  return 0;
}

// --- the comparison ---

struct Side {
  std::vector<double> process;  // processor time of the whole child
  std::vector<double> inside;   // ours: parse or validation as timed inside
  std::vector<long> peakKiB;
  std::string verdict;
};

struct Figures {
  Side oursParse, oursValidate, lintParse, lintValidate;
};

void RunOursChild(Side& side, const std::string& mode, const fs::path& file) {
  const ChildRun run = RunChild({tessaro::bench::SelfPath(), "--child", mode, file.string()}, true);
  double parse = 0, validate = 0;
  std::size_t findings = 0;
  std::istringstream line(run.output);
  if (!(line >> parse >> validate >> findings))
    throw std::runtime_error("ours: no figures in \"" + run.output + "\"");
  std::string first;
  std::getline(line, first);
  side.process.push_back(run.cpuSeconds);
  side.inside.push_back(mode == "validate" ? validate : parse);
  side.peakKiB.push_back(run.peakKiB);
  if (mode == "validate")
    side.verdict = findings == 0 ? "valid" : std::to_string(findings) + " findings, first:" + first;
}

void RunLintChild(Side& side, bool validate, const fs::path& file) {
  std::vector<std::string> argv{"xmllint", "--noout"};
  if (validate) argv.push_back("--valid");
  argv.push_back(file.string());
  const ChildRun run = RunChild(argv, false, true);
  side.process.push_back(run.cpuSeconds);
  side.peakKiB.push_back(run.peakKiB);
  if (validate) side.verdict = run.exitCode == 0 ? "valid" : "exit code " + std::to_string(run.exitCode);
}

Figures Measure(const fs::path& file, int runs) {
  Figures f;
  for (int run = 0; run < runs; ++run) {
    RunOursChild(f.oursParse, "parse", file);
    RunOursChild(f.oursValidate, "validate", file);
    RunLintChild(f.lintParse, false, file);
    RunLintChild(f.lintValidate, true, file);
  }
  return f;
}

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

void Print(const char* label, const fs::path& file, const Figures& f, int runs) {
  const double size = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  const double oursProcess = Median(f.oursValidate.process);
  const double lintProcess = Median(f.lintValidate.process);
  // Validation alone: ours as timed inside; xmllint's as the difference of its two runs.
  const double oursValidation = Median(f.oursValidate.inside);
  const double lintValidation = std::max(0.0, lintProcess - Median(f.lintParse.process));
  const double oursPeak = MiB(Median(f.oursValidate.peakKiB));
  const double lintPeak = MiB(Median(f.lintValidate.peakKiB));
  std::printf("%s: %.1f MiB; processor time, median of %d runs\n", label, size, runs);
  std::printf(
      "  ours     parse and validate %7.3f s (parse alone %.3f, validation %.3f)  "
      "peak %6.1f MiB  %s\n",
      oursProcess, Median(f.oursParse.process), oursValidation, oursPeak, f.oursValidate.verdict.c_str());
  std::printf(
      "  xmllint  parse and validate %7.3f s (parse alone %.3f, validation %.3f)  "
      "peak %6.1f MiB  %s\n",
      lintProcess, Median(f.lintParse.process), lintValidation, lintPeak, f.lintValidate.verdict.c_str());
  std::printf("  ours/xmllint: time %.2f, validation %.2f, memory %.2f\n", oursProcess / lintProcess,
              lintValidation > 0 ? oursValidation / lintValidation : 0.0, oursPeak / lintPeak);
  std::fflush(stdout);
}

int Compare(int runs) {
  tessaro::bench::WorkFolder work("tessaro-xml-validate-bench");
  std::vector<std::pair<int, double>> growth;
  for (const int ids : {5000, 10000, 20000, 50000}) {
    const fs::path file = work.path() / ("ids-" + std::to_string(ids) + ".xml");
    WriteIdDocument(file, ids);
    const Figures f = Measure(file, runs);
    if (ids == 50000) {
      Print("50,000 IDs and 50,000 IDREFs", file, f, runs);
    }
    growth.emplace_back(ids, Median(f.oursValidate.inside));
    fs::remove(file);
  }
  std::printf("  our validation by IDs:");
  for (const auto& [ids, seconds] : growth)
    std::printf("  %d: %.3f s (%.2f us/ID)", ids, seconds, seconds * 1e6 / ids);
  std::printf("\n");

  const fs::path table = work.path() / "attributes.xml";
  WriteAttributeDocument(table, 2000);
  Print("2,000 elements with 200 declared attributes", table, Measure(table, runs), runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--child" && i + 2 < argc) return RunOurs(argv[i + 1], argv[i + 2]);
    if (arg == "--write" && i + 3 < argc && std::string(argv[i + 1]) == "ids") {
      WriteIdDocument(argv[i + 3], std::atoi(argv[i + 2]));
      return 0;
    }
    if (arg == "--write" && i + 2 < argc && std::string(argv[i + 1]) == "attributes") {
      WriteAttributeDocument(argv[i + 2], 2000);
      return 0;
    }
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: xml_validate_bench [--runs N]\n");
      return 2;
    }
  }
  try {
    return Compare(runs);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "xml_validate_bench: %s\n", error.what());
    return 1;
  }
}
