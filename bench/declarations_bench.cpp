// Reading and validating documents with many declarations: each series doubles or quadruples
// its size (10,000, 20,000, 40,000, 160,000), and the complexity row Google Benchmark prints
// after it (BigO, RMS) says how the time grows with it. Every lookup of a declaration by name is
// hashed, so each series should be close to linear.
//   entities        N general entities, each declared once and referenced once in the text
//   attlists        N attribute-list declarations, one per declared element, each element used
//   attdefs         one attribute-list declaration of N attributes, and N elements that give
//                   one of them each
//   choice          N children of a choice of N names, repeated: (e0|e1|...)*
// The documents are made in memory before the timing starts; each run parses and validates.
//
// usage: declarations_bench [Google Benchmark flags, e.g. --benchmark_filter=choice]

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "xml/xml.h"

namespace {

using tessaro::xml::TIcXMLDocument;
using tessaro::xml::TIcXMLParser;
using tessaro::xml::TXMLStringStream;

std::string Entities(int count) {
  std::string dtd, body;
  for (int i = 0; i < count; ++i) {
    const std::string name = "e" + std::to_string(i);
    dtd += "<!ENTITY " + name + " \"v" + std::to_string(i) + "\">\n";
    body += "&" + name + ";";
  }
  return "<!DOCTYPE r [\n<!ELEMENT r (#PCDATA)>\n" + dtd + "]>\n<r>" + body + "</r>";
}

std::string AttLists(int count) {
  std::string dtd = "<!ELEMENT r ANY>\n", body;
  for (int i = 0; i < count; ++i) {
    const std::string name = "e" + std::to_string(i);
    dtd += "<!ELEMENT " + name + " EMPTY>\n<!ATTLIST " + name + " a CDATA #IMPLIED>\n";
    body += "<" + name + " a=\"x\"/>";
  }
  return "<!DOCTYPE r [\n" + dtd + "]>\n<r>" + body + "</r>";
}

std::string AttDefs(int count) {
  std::string dtd = "<!ELEMENT r ANY>\n<!ELEMENT e EMPTY>\n<!ATTLIST e\n", body;
  for (int i = 0; i < count; ++i) {
    const std::string name = "a" + std::to_string(i);
    dtd += " " + name + " CDATA #IMPLIED\n";
    body += "<e " + name + "=\"x\"/>";
  }
  return "<!DOCTYPE r [\n" + dtd + ">\n]>\n<r>" + body + "</r>";
}

std::string Choice(int count) {
  std::string names, dtd, body;
  for (int i = 0; i < count; ++i) {
    const std::string name = "e" + std::to_string(i);
    names += (i ? "|" : "") + name;
    dtd += "<!ELEMENT " + name + " EMPTY>\n";
    // The children run backwards through the choice, so each takes a pass of its own.
    body += "<e" + std::to_string(count - 1 - i) + "/>";
  }
  return "<!DOCTYPE r [\n<!ELEMENT r (" + names + ")*>\n" + dtd + "]>\n<r>" + body + "</r>";
}

void ParseAndValidate(benchmark::State& state, std::string (*make)(int)) {
  const std::string text = make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TIcXMLParser parser;
    parser.SetValidateDocument(true);
    TXMLStringStream stream(text);
    std::unique_ptr<TIcXMLDocument> document;
    if (!parser.ParseStream(stream, document)) state.SkipWithError("the document is not valid");
    benchmark::DoNotOptimize(document);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Series(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(10'000)->Arg(20'000)->Arg(40'000)->Arg(160'000);
  benchmark->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

}  // namespace

BENCHMARK_CAPTURE(ParseAndValidate, entities, Entities)->Apply(Series);
BENCHMARK_CAPTURE(ParseAndValidate, attlists, AttLists)->Apply(Series);
BENCHMARK_CAPTURE(ParseAndValidate, attdefs, AttDefs)->Apply(Series);
BENCHMARK_CAPTURE(ParseAndValidate, choice, Choice)->Apply(Series);

BENCHMARK_MAIN();
