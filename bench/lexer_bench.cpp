// Speed and memory of the XML lexer's document scanner over a generated 40 MB document, read
// from a file through the input buffer as a parse reads it, and the cost of the symbol table,
// which keeps every scanned name, literal and text until the parse ends. The document is written
// into a temporary folder before the timing starts and removed at the end.
//
// Figures per run: tokens/s and bytes/s; the table's entries and bytes; the peak resident memory
// of the scan (VmHWM, reset before each run through /proc/self/clear_refs where allowed).
// Keyword lookups are timed on a fresh table and on one grown by a million scanned entries.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "xml/input/file_stream.h"
#include "xml/lexer/lex_analyzer.h"
#include "xml/lexer/sym_tab.h"

namespace fs = std::filesystem;
using namespace tessaro::xml;

namespace {

constexpr std::uint64_t kDocumentBytes = 40ull * 1024 * 1024;

fs::path gDocument;  // written once by main, read by the benchmarks

// Peak resident memory in KiB, from /proc/self/status.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Lets the next PeakKiB() report the peak from now on (Linux 4.0 and later).
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// A link-definitions-like document: prolog with internal subset, then one root with records
// that hold every kind of content the scanner meets.
void WriteDocument(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<!-- generated for the lexer benchmark -->\n"
         "<!DOCTYPE definitions [\n"
         "  <!ELEMENT definitions (definition)*>\n"
         "  <!ATTLIST definition id ID #REQUIRED url CDATA #IMPLIED hint CDATA #IMPLIED>\n"
         "]>\n"
         "<definitions>\n";
  std::uint64_t written = 0;
  char record[512];
  for (int i = 0; written < kDocumentBytes; ++i) {
    const int n = std::snprintf(
        record, sizeof record,
        "  <definition id=\"d%d\" url=\"files/document%d.pdf\" hint=\"Document %d &amp; more\">\n"
        "    <!-- entry %d   of the list -->\n"
        "    <title lang='en'>Title number %d, with some words of text</title>\n"
        "    <![CDATA[raw <data> %d]]>\n"
        "    <?render page=\"%d\"?>\n"
        "    <empty/>\n"
        "  </definition>\n",
        i, i, i, i, i, i, i);
    out.write(record, n);
    written += static_cast<std::uint64_t>(n);
  }
  out << "</definitions>\n";
}

class TBenchLexer : public TLexAnalyzer {
 public:
  void NextToken() override { ScanDocumentToken(); }

 protected:
  std::optional<std::string> ResolveParameterEntity(std::string_view) override { return std::nullopt; }
};

struct ScanFigures {
  std::uint64_t tokens = 0;
  std::size_t tableEntries = 0;
  std::size_t tableBytes = 0;
};

// Scans the whole document as the document parser would: the root begins at the first "<".
ScanFigures ScanDocument() {
  TXMLFileStream stream(gDocument.string(), TXMLFileMode::Read);
  TBenchLexer lexer;
  lexer.Initialise();
  lexer.LoadStream(stream);
  ScanFigures figures;
  lexer.NextToken();
  while (lexer.Token().Code != kTokEndOfInput) {
    if (!lexer.RootStarted() && lexer.Token().Code == kTokStartTagOpen) lexer.SetRootStarted(true);
    ++figures.tokens;
    lexer.NextToken();
  }
  figures.tableEntries = lexer.SymTab()->Count();
  figures.tableBytes = lexer.SymTab()->MemoryUsed();
  return figures;
}

void BM_DocumentScanner(benchmark::State& state) {
  const auto documentBytes = static_cast<std::int64_t>(fs::file_size(gDocument));
  ScanFigures figures;
  long peak = 0;
  long growth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeak();
    const long before = PeakKiB();
    state.ResumeTiming();
    figures = ScanDocument();
    state.PauseTiming();
    peak = std::max(peak, PeakKiB());
    growth = std::max(growth, PeakKiB() - before);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(documentBytes * state.iterations());
  state.counters["tokens"] = static_cast<double>(figures.tokens);
  state.counters["tokens/s"] =
      benchmark::Counter(static_cast<double>(figures.tokens), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["table_entries"] = static_cast<double>(figures.tableEntries);
  state.counters["table_MiB"] = static_cast<double>(figures.tableBytes) / (1024.0 * 1024.0);
  state.counters["table_B/entry"] =
      static_cast<double>(figures.tableBytes) / static_cast<double>(figures.tableEntries);
  state.counters["table/doc"] = static_cast<double>(figures.tableBytes) / static_cast<double>(documentBytes);
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
  state.counters["peak_growth_MiB"] = static_cast<double>(growth) / 1024.0;
}
BENCHMARK(BM_DocumentScanner)->Unit(benchmark::kMillisecond)->Iterations(3);

// A table with `grown` scanned entries spread over the buckets, as after a large document.
TSymTab& GrownTable(int grown) {
  static std::optional<TSymTab> table;
  static int size = -1;
  if (size != grown) {
    table.emplace();
    for (int i = 0; i < grown; ++i) table->Insert("name" + std::to_string(i), kTokName);
    // Single characters first seen late, behind many scanned entries of their bucket.
    table->Insert("=", '=');
    table->Insert(";", ';');
    size = grown;
  }
  return *table;
}

constexpr const char* kMarkupTexts[] = {"<", ">", "</", "/>", "=", "<!DOCTYPE", "]]>", ";"};

void BM_MarkupLookup(benchmark::State& state) {
  TSymTab& table = GrownTable(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.LookupMarkup(kMarkupTexts[i++ % 8]));
  }
}
BENCHMARK(BM_MarkupLookup)->Arg(0)->Arg(1000000);

// For contrast: the same texts looked up among all entries.
void BM_LookupAmongAllEntries(benchmark::State& state) {
  TSymTab& table = GrownTable(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.Lookup(kMarkupTexts[i++ % 8]));
  }
}
BENCHMARK(BM_LookupAmongAllEntries)->Arg(0)->Arg(1000000);

struct TempFolder {
  fs::path path;
  TempFolder() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path = fs::temp_directory_path() / ("tessaro-lexer-bench-" + std::to_string(stamp));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TempFolder folder;
  gDocument = folder.path / "document.xml";
  WriteDocument(gDocument);
  std::cout << "document: " << fs::file_size(gDocument) << " bytes; peak before scanning: " << PeakKiB()
            << " KiB\n";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::cout << "peak resident memory of the whole run: " << PeakKiB() << " KiB\n";
  return 0;
}
