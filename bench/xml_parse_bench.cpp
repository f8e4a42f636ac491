// Reading a 40 MB document into a tree: our parser (TXMLParser::ParseFile into a TXMLDocument)
// against libxml2 (xmlReadFile), expat and pugixml (load_file) on the same file, in the same run.
// Each parser runs in a child process of its own (this program started again), so its peak
// resident memory is its own; the child times the parse alone, not its start-up, nor the
// release of the tree, and then walks the tree to count elements and attributes, which must
// agree between the parsers.
//
// What each parser does with the document:
//   ours     builds the whole model; entity and character references are expanded, white-space-
//            only text between elements makes no node (the parser's own rule).
//   libxml2  builds its tree with XML_PARSE_NOENT | XML_PARSE_NOBLANKS, so that entities are
//            substituted and blank text is dropped, as ours does.
//   expat    builds nothing: its handlers count elements and attributes and add up the length
//            of the character data (entities of the internal subset are expanded by expat).
//   pugixml  builds its tree with the default options (escapes and character references
//            expanded in place; entities declared in the DTD are left as written, the DTD is
//            skipped).
//
// The document: an ISO-8859-1 catalogue with a small internal subset declaring a few entities,
// records of elements with attributes, mixed content with inline elements, entity and character
// references, comments, CDATA sections and processing instructions. It is written into a
// temporary folder before the timing starts and removed at the end.
//
// Then, when the programs are there, the whole programs as a user runs them: xmlcheck (ours,
// from this build) against xmllint --noout on the 40 MB document, wall time and peak memory,
// median of the runs. And, when valgrind is on the PATH, instruction counts (callgrind), which
// the load of a shared machine does not disturb: the instructions per input byte of each parser
// (a child's count on a 4 MB document less its count on a one-element document, over the
// difference in size), and the start-up cost: xmlcheck and xmllint reading a one-element
// document, whole processes.
//
// usage: xml_parse_bench [--runs N] [--megabytes M[,M...]] [--only NAME] [--no-callgrind]
//        xml_parse_bench --write FILE [--megabytes M]    (only writes the document, to profile)
//        xml_parse_bench --child NAME FILE                (one parse, as the comparison runs it)
//   N runs per parser (default 3), the medians are reported; M the document sizes (default 40;
//   "4,40,160" gives the memory table); NAME one of the yardsticks, to compare ours with it
//   alone.

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "xml/xml.h"

#if TESSARO_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif
#if TESSARO_HAVE_EXPAT
#include <expat.h>
#endif
#if TESSARO_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace fs = std::filesystem;
using tessaro::bench::ChildRun;
using tessaro::bench::Median;
using tessaro::bench::RunChild;

namespace {

// --- the document ---

class Words {
 public:
  explicit Words(std::uint64_t seed) : state_(seed | 1) {}
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  const char* Word() {
    static const char* const kWords[] = {
        "harbour", "northern", "voyage", "atlas", "river",   "light",   "stone",  "garden",
        "winter",  "letters",  "of",     "the",   "and",     "a",       "under",  "across",
        "history", "small",    "island", "map",   "journey", "quiet",   "trade",  "ships",
        "season",  "coast",    "bridge", "city",  "field",   "measure", "record", "account"};
    return kWords[Next() % (sizeof kWords / sizeof kWords[0])];
  }
  // count words separated by single spaces.
  std::string Sentence(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ' ';
      text += Word();
    }
    return text;
  }

 private:
  std::uint64_t state_;
};

void WriteDocument(const fs::path& path, std::uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<!DOCTYPE catalogue [\n"
         "  <!ENTITY publisher \"Harbour &amp; Sons Press\">\n"
         "  <!ENTITY rights \"All rights reserved\">\n"
         "  <!ENTITY series \"The Northern Atlas\">\n"
         "]>\n"
         "<!-- a generated catalogue -->\n"
         "<catalogue version=\"3\" xml:lang=\"en\">\n";
  Words words(20261209);
  std::uint64_t written = 0;
  std::string record;
  for (int i = 1; written < bytes; ++i) {
    record.clear();
    char head[512];
    std::snprintf(head, sizeof head,
                  "  <book id=\"b%d\" isbn=\"978-0-%05d-%03d-%d\" lang=\"%s\" year=\"%d\" "
                  "available='%s'>\n",
                  i, i % 100000, i % 1000, i % 10, i % 3 == 0 ? "fr" : "en", 1900 + i % 125,
                  i % 4 == 0 ? "no" : "yes");
    record += head;
    record += "    <title>" + words.Sentence(3 + static_cast<int>(words.Next() % 5)) + ", volume " +
              std::to_string(i % 12 + 1) + "</title>\n";
    record += "    <author role=\"" + std::string(i % 5 == 0 ? "editor" : "author") + "\">" +
              words.Sentence(2) + "</author>\n";
    record += "    <publisher>&publisher;</publisher>\n";
    record += "    <summary>" + words.Sentence(12) + " <em>" + words.Sentence(2) + "</em> " +
              words.Sentence(10) + " &#169; &series; &#xE9;t&#233; &lt; " + std::to_string(i % 500) +
              " &amp; " + words.Sentence(8) + ".</summary>\n";
    if (i % 3 == 0) record += "    <!-- checked by " + words.Sentence(2) + " -->\n";
    if (i % 4 == 0) record += "    <notes><![CDATA[raw <markup> & " + words.Sentence(4) + "]]></notes>\n";
    if (i % 10 == 0) record += "    <?render page=\"" + std::to_string(i) + "\"?>\n";
    char price[160];
    std::snprintf(price, sizeof price,
                  "    <price currency=\"EUR\" amount=\"%d.%02d\"/>\n"
                  "    <rights>&rights; &quot;%d&quot;</rights>\n",
                  5 + i % 60, i % 100, i);
    record += price;
    record += "  </book>\n";
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
    written += record.size();
  }
  out << "</catalogue>\n";
  if (!out) throw std::runtime_error("can't write " + path.string());
}

// --- the parsers, each run in a child ---

struct Counts {
  std::uint64_t elements = 0;
  std::uint64_t attributes = 0;
};

// Wall time and processor time of the parse. The machine is shared, so the processor time (user
// and system, of the parsing process alone) is the steadier figure; the ratios use it.
class Stopwatch {
 public:
  Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(std::clock()) {}
  void Stop() {
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
    cpuSeconds = static_cast<double>(std::clock() - cpu_) / CLOCKS_PER_SEC;
  }
  double wallSeconds = 0;
  double cpuSeconds = 0;

 private:
  std::chrono::steady_clock::time_point wall_;
  std::clock_t cpu_;
};

// Prints "cpu-seconds wall-seconds elements attributes" for the parent; false when the parser
// failed.
bool Report(bool ok, const Stopwatch& watch, const Counts& counts) {
  if (!ok) return false;
  std::printf("%.6f %.6f %llu %llu\n", watch.cpuSeconds, watch.wallSeconds,
              static_cast<unsigned long long>(counts.elements),
              static_cast<unsigned long long>(counts.attributes));
  return true;
}

bool RunOurs(const std::string& file) {
  using namespace tessaro::xml;
  TXMLParser parser;
  TXMLDocument document;
  Stopwatch watch;
  try {
    parser.ParseFile(file, document);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ours: %s\n", error.what());
    return false;
  }
  watch.Stop();
  Counts counts;
  std::vector<const TIcXMLNode*> pending;
  if (TIcXMLElement* root = document.documentElement()) pending.push_back(root);
  while (!pending.empty()) {
    const auto* element = dynamic_cast<const TIcXMLElement*>(pending.back());
    pending.pop_back();
    ++counts.elements;
    for (const TIcXMLNode* child = element->firstChild(); child; child = child->nextSibling()) {
      if (child->nodeType() == NodeType::Attribute) ++counts.attributes;
      if (child->nodeType() == NodeType::Element) pending.push_back(child);
    }
  }
  return Report(true, watch, counts);
}

#if TESSARO_HAVE_LIBXML2
bool RunLibxml2(const std::string& file) {
  xmlInitParser();
  Stopwatch watch;
  xmlDocPtr document = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NOENT | XML_PARSE_NOBLANKS);
  watch.Stop();
  if (document == nullptr) return false;
  Counts counts;
  std::vector<xmlNodePtr> pending{xmlDocGetRootElement(document)};
  while (!pending.empty()) {
    xmlNodePtr element = pending.back();
    pending.pop_back();
    ++counts.elements;
    for (xmlAttrPtr a = element->properties; a; a = a->next) ++counts.attributes;
    for (xmlNodePtr child = element->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
  }
  xmlFreeDoc(document);
  xmlCleanupParser();
  return Report(true, watch, counts);
}
#endif

#if TESSARO_HAVE_EXPAT
struct ExpatTally {
  Counts counts;
  std::uint64_t textBytes = 0;
};

bool RunExpat(const std::string& file) {
  ExpatTally tally;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &tally);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char*, const XML_Char** attributes) {
    auto* t = static_cast<ExpatTally*>(data);
    ++t->counts.elements;
    for (const XML_Char** a = attributes; *a; a += 2) ++t->counts.attributes;
  });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int length) {
    static_cast<ExpatTally*>(data)->textBytes += static_cast<std::uint64_t>(length);
  });
  Stopwatch watch;
  // The file is read in blocks into expat's own buffer, as its examples do.
  std::FILE* in = std::fopen(file.c_str(), "rb");
  bool ok = in != nullptr;
  while (ok) {
    void* buffer = XML_GetBuffer(parser, 1 << 16);
    const std::size_t got = std::fread(buffer, 1, 1 << 16, in);
    const bool last = got == 0;
    ok = XML_ParseBuffer(parser, static_cast<int>(got), last) == XML_STATUS_OK;
    if (last) break;
  }
  watch.Stop();
  if (!ok) std::fprintf(stderr, "expat: %s\n", XML_ErrorString(XML_GetErrorCode(parser)));
  if (in != nullptr) std::fclose(in);
  XML_ParserFree(parser);
  return Report(ok, watch, tally.counts);
}
#endif

#if TESSARO_HAVE_PUGIXML
bool RunPugixml(const std::string& file) {
  pugi::xml_document document;
  Stopwatch watch;
  const pugi::xml_parse_result result = document.load_file(file.c_str());
  watch.Stop();
  if (!result) {
    std::fprintf(stderr, "pugixml: %s\n", result.description());
    return false;
  }
  Counts counts;
  std::vector<pugi::xml_node> pending{document.document_element()};
  while (!pending.empty()) {
    const pugi::xml_node element = pending.back();
    pending.pop_back();
    ++counts.elements;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) ++counts.attributes;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element) pending.push_back(child);
  }
  return Report(true, watch, counts);
}
#endif

// Starts nothing: the memory of the process itself.
bool RunNone(const std::string&) { return Report(true, Stopwatch(), Counts{}); }

struct Parser {
  const char* name;
  bool (*run)(const std::string& file);
};

const std::vector<Parser>& Parsers() {
  static const std::vector<Parser> parsers = {
    {"ours", RunOurs},
#if TESSARO_HAVE_LIBXML2
    {"libxml2", RunLibxml2},
#endif
#if TESSARO_HAVE_EXPAT
    {"expat", RunExpat},
#endif
#if TESSARO_HAVE_PUGIXML
    {"pugixml", RunPugixml},
#endif
  };
  return parsers;
}

// --- the comparison ---

struct Figures {
  std::vector<double> seconds;  // processor time
  std::vector<double> wall;
  std::vector<long> peakKiB;
  Counts counts;
};

Figures& Measure(std::map<std::string, Figures>& all, const std::string& name, const std::string& file) {
  const ChildRun run = RunChild({tessaro::bench::SelfPath(), "--child", name, file}, true);
  Figures& figures = all[name];
  double seconds = 0, wall = 0;
  unsigned long long elements = 0, attributes = 0;
  std::istringstream line(run.output);
  if (!(line >> seconds >> wall >> elements >> attributes))
    throw std::runtime_error(name + ": no figures in \"" + run.output + "\"");
  figures.seconds.push_back(seconds);
  figures.wall.push_back(wall);
  figures.peakKiB.push_back(run.peakKiB);
  figures.counts = {elements, attributes};
  return figures;
}

int Compare(const tessaro::bench::WorkFolder& work, int runs, std::uint64_t megabytes,
            const std::string& only) {
  const fs::path document = work.path() / "catalogue.xml";
  WriteDocument(document, megabytes * 1024 * 1024);
  const double size = static_cast<double>(fs::file_size(document)) / (1024.0 * 1024.0);

  std::vector<std::string> names;
  for (const Parser& parser : Parsers())
    if (only.empty() || only == parser.name || std::string(parser.name) == "ours")
      names.push_back(parser.name);
  std::map<std::string, Figures> all;
  Measure(all, "none", document.string());
  for (int run = 0; run < runs; ++run) {
    // A different parser goes first in each run, so none always meets a cold page cache.
    for (std::size_t i = 0; i < names.size(); ++i)
      Measure(all, names[(i + static_cast<std::size_t>(run)) % names.size()], document.string());
  }

  const Figures& ours = all.at("ours");
  const double oursSeconds = Median(ours.seconds);
  const double oursPeak = static_cast<double>(Median(ours.peakKiB)) / 1024.0;
  const double baseline = static_cast<double>(Median(all.at("none").peakKiB)) / 1024.0;
  std::printf(
      "document: %.1f MiB, %llu elements, %llu attributes; processor time of the parse, "
      "median of %d runs; peak memory of a child that parses nothing: %.1f MiB\n",
      size, static_cast<unsigned long long>(ours.counts.elements),
      static_cast<unsigned long long>(ours.counts.attributes), runs, baseline);
  for (const std::string& name : names) {
    const Figures& f = all.at(name);
    const double seconds = Median(f.seconds);
    const double best = *std::min_element(f.seconds.begin(), f.seconds.end());
    const double peak = static_cast<double>(Median(f.peakKiB)) / 1024.0;
    std::printf("  %-8s %7.3f s (best %.3f, wall %.3f)  %6.1f MiB/s  peak %7.1f MiB (%.2f x document)",
                name.c_str(), seconds, best, Median(f.wall), size / seconds, peak, peak / size);
    if (name != "ours")
      std::printf("  ours/%s: time %.2f, memory %.2f", name.c_str(), oursSeconds / seconds, oursPeak / peak);
    std::printf("\n");
    if (name != "expat" && name != "ours" &&
        (f.counts.elements != ours.counts.elements || f.counts.attributes != ours.counts.attributes))
      std::printf("  warning: %s counted %llu elements and %llu attributes\n", name.c_str(),
                  static_cast<unsigned long long>(f.counts.elements),
                  static_cast<unsigned long long>(f.counts.attributes));
  }
  return 0;
}

// --- whole programs and instruction counts ---

// The program found on the PATH, or "" when there is none.
std::string OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// xmlcheck of this build: tools/xmlcheck/ beside bench/.
std::string OurProgram() {
  const fs::path program =
      fs::path(tessaro::bench::SelfPath()).parent_path().parent_path() / "tools/xmlcheck/xmlcheck";
  return fs::exists(program) ? program.string() : std::string();
}

// The instructions callgrind counts for the whole run of argv.
std::uint64_t Instructions(const tessaro::bench::WorkFolder& work, const std::string& valgrind,
                           std::vector<std::string> argv) {
  const std::string log = (work.path() / "callgrind.log").string();
  argv.insert(argv.begin(), {valgrind, "--tool=callgrind", "--log-file=" + log,
                             "--callgrind-out-file=" + (work.path() / "callgrind.out").string()});
  tessaro::bench::RunChild(argv, false, true);
  std::ifstream in(log);
  const std::string marker = "Collected : ";
  for (std::string line; std::getline(in, line);) {
    if (const std::size_t at = line.find(marker); at != std::string::npos)
      return std::stoull(line.substr(at + marker.size()));
  }
  throw std::runtime_error("no instruction count from callgrind for " + argv.back());
}

void WholePrograms(const tessaro::bench::WorkFolder& work, int runs, std::uint64_t megabytes) {
  const std::string ours = OurProgram();
  const std::string xmllint = OnPath("xmllint");
  if (ours.empty() || xmllint.empty()) {
    std::printf("whole programs: skipped (xmlcheck of this build or xmllint missing)\n");
    return;
  }
  const fs::path document = work.path() / "catalogue.xml";
  WriteDocument(document, megabytes * 1024 * 1024);
  std::vector<double> oursWall, lintWall;
  std::vector<long> oursPeak, lintPeak;
  for (int run = 0; run < runs; ++run) {
    const ChildRun a = RunChild({ours, document.string()});
    const ChildRun b = RunChild({xmllint, "--noout", document.string()});
    oursWall.push_back(a.seconds);
    oursPeak.push_back(a.peakKiB);
    lintWall.push_back(b.seconds);
    lintPeak.push_back(b.peakKiB);
  }
  std::printf(
      "whole programs on %llu MiB, wall time, median of %d: xmlcheck %.3f s, peak %.1f MiB;"
      " xmllint --noout %.3f s, peak %.1f MiB; xmlcheck/xmllint: time %.2f, memory %.2f\n",
      static_cast<unsigned long long>(megabytes), runs, Median(oursWall),
      static_cast<double>(Median(oursPeak)) / 1024.0, Median(lintWall),
      static_cast<double>(Median(lintPeak)) / 1024.0, Median(oursWall) / Median(lintWall),
      static_cast<double>(Median(oursPeak)) / static_cast<double>(Median(lintPeak)));
}

void InstructionCounts(const tessaro::bench::WorkFolder& work, const std::string& only) {
  const std::string valgrind = OnPath("valgrind");
  if (valgrind.empty()) {
    std::printf("instruction counts: skipped (no valgrind)\n");
    return;
  }
  const fs::path large = work.path() / "catalogue-4.xml";
  const fs::path tiny = work.path() / "one-element.xml";
  WriteDocument(large, 4 * 1024 * 1024);
  std::ofstream(tiny, std::ios::binary) << "<a/>";
  const double bytes = static_cast<double>(fs::file_size(large) - fs::file_size(tiny));
  std::printf("instructions (callgrind) per input byte on 4 MiB, start-up excluded:");
  for (const Parser& parser : Parsers()) {
    const std::string name = parser.name;
    if (!only.empty() && name != only && name != "ours") continue;
    const std::string self = tessaro::bench::SelfPath();
    const std::uint64_t full = Instructions(work, valgrind, {self, "--child", name, large.string()});
    const std::uint64_t start = Instructions(work, valgrind, {self, "--child", name, tiny.string()});
    std::printf("  %s %.1f", name.c_str(), static_cast<double>(full - start) / bytes);
  }
  std::printf("\n");
  const std::string ours = OurProgram();
  const std::string xmllint = OnPath("xmllint");
  if (!ours.empty() && !xmllint.empty()) {
    const std::uint64_t oursStart = Instructions(work, valgrind, {ours, tiny.string()});
    const std::uint64_t lintStart = Instructions(work, valgrind, {xmllint, "--noout", tiny.string()});
    const std::uint64_t oursLarge = Instructions(work, valgrind, {ours, large.string()});
    const std::uint64_t lintLarge = Instructions(work, valgrind, {xmllint, "--noout", large.string()});
    std::printf(
        "start-up, a one-element document, whole process: xmlcheck %.2f M instructions,"
        " xmllint --noout %.2f M (ratio %.2f); whole process on 4 MiB: xmlcheck %.1f,"
        " xmllint %.1f instructions per byte\n",
        static_cast<double>(oursStart) / 1e6, static_cast<double>(lintStart) / 1e6,
        static_cast<double>(oursStart) / static_cast<double>(lintStart),
        static_cast<double>(oursLarge) / static_cast<double>(fs::file_size(large)),
        static_cast<double>(lintLarge) / static_cast<double>(fs::file_size(large)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::vector<std::uint64_t> sizes;
  std::string only;
  std::string writeTo;
  bool callgrind = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--child" && i + 2 < argc) {
      const std::string name = argv[i + 1];
      if (name == "none") return RunNone(argv[i + 2]) ? 0 : 1;
      for (const Parser& parser : Parsers())
        if (name == parser.name) return parser.run(argv[i + 2]) ? 0 : 1;
      std::fprintf(stderr, "xml_parse_bench: no parser %s\n", name.c_str());
      return 2;
    }
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--megabytes" && i + 1 < argc) {
      std::istringstream list(argv[++i]);
      for (std::string size; std::getline(list, size, ',');)
        sizes.push_back(static_cast<std::uint64_t>(std::max(1, std::atoi(size.c_str()))));
    } else if (arg == "--no-callgrind") {
      callgrind = false;
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--write" && i + 1 < argc) {
      writeTo = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: xml_parse_bench [--runs N] [--megabytes M[,M...]] "
                   "[--only NAME] [--no-callgrind]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes.push_back(40);
  try {
    if (!writeTo.empty()) {
      WriteDocument(writeTo, sizes.front() * 1024 * 1024);
      return 0;
    }
    for (const std::uint64_t megabytes : sizes) {
      // Each size in a folder of its own, gone before the next is written.
      tessaro::bench::WorkFolder work("tessaro-xml-parse-bench");
      Compare(work, runs, megabytes, only);
    }
    tessaro::bench::WorkFolder work("tessaro-xml-parse-bench");
    // The programs on 40 MiB (the largest size when all are smaller), as users compare them.
    WholePrograms(work, runs, std::min<std::uint64_t>(40, *std::max_element(sizes.begin(), sizes.end())));
    if (callgrind) InstructionCounts(work, only);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "xml_parse_bench: %s\n", error.what());
    return 1;
  }
}
