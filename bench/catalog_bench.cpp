// XML catalogs: what reading the system catalog costs, and that a document naming no external
// identifier costs the same with catalogs as without (they are not read at all).
//
//   Plain/0, Plain/1      a small document parsed without and with a catalog assigned; the
//                         counter "catalogs_read" must stay 0
//   SystemCatalog/unknown a fresh catalog over the system catalog asked for an identifier it does
//                         not know: the root catalog is read, no delegate
//   SystemCatalog/dbus    the same asked for a registered DTD: the root and the delegated
//                         catalog are read
//
// usage: catalog_bench [benchmark options]   (the system catalog: $XML_CATALOG_FILES's first
// file, else /etc/xml/catalog)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/files.h"
#include "xml/xml.h"

namespace {

using tessaro::xml::TXMLCatalog;

std::string SystemCatalog() {
  const char* listed = std::getenv("XML_CATALOG_FILES");
  if (!listed || !*listed) return "/etc/xml/catalog";
  const std::string files(listed);
  return files.substr(0, files.find(' '));
}

std::unique_ptr<TXMLCatalog> NewCatalog() {
  return std::make_unique<TXMLCatalog>(std::vector<std::string>{SystemCatalog()},
                                       tessaro::platform::SystemFiles(), nullptr);
}

void Plain(benchmark::State& state) {
  const std::string text =
      "<?xml version='1.0'?>\n<config><item name='a'>one</item><item "
      "name='b'>two</item></config>\n";
  std::unique_ptr<TXMLCatalog> catalog = state.range(0) ? NewCatalog() : nullptr;
  for (auto _ : state) {
    tessaro::xml::TXMLParser parser;
    tessaro::xml::TExternalAccess access;
    access.Resolver = catalog.get();
    parser.SetExternalAccess(access);
    tessaro::xml::TXMLStringStream stream(text);
    tessaro::xml::TXMLDocument document;
    benchmark::DoNotOptimize(parser.ParseStream(stream, document));
  }
  state.counters["catalogs_read"] = catalog ? static_cast<double>(catalog->FilesRead()) : 0;
}
BENCHMARK(Plain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void SystemCatalogUnknown(benchmark::State& state) {
  for (auto _ : state) {
    const std::unique_ptr<TXMLCatalog> catalog = NewCatalog();
    benchmark::DoNotOptimize(catalog->Resolve("-//Nobody//DTD Nothing//EN", "nothing.dtd"));
  }
}
BENCHMARK(SystemCatalogUnknown)->Name("SystemCatalog/unknown")->Unit(benchmark::kMicrosecond);

void SystemCatalogDbus(benchmark::State& state) {
  std::size_t read = 0;
  for (auto _ : state) {
    const std::unique_ptr<TXMLCatalog> catalog = NewCatalog();
    benchmark::DoNotOptimize(catalog->Resolve("-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN",
                                              "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd"));
    read = catalog->FilesRead();
  }
  state.counters["catalogs_read"] = static_cast<double>(read);
}
BENCHMARK(SystemCatalogDbus)->Name("SystemCatalog/dbus")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
