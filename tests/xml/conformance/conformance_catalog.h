#pragma once
// The conformance suite's catalog: the test cases that xmlconf.xml lists, read with our own
// parser (the per-collection catalogs arrive as external entities of the top catalog).

#include <string>
#include <vector>

namespace tessaro::xml::conformance {

struct TConformanceCase {
  std::string Id;
  std::string Type;        // "valid", "invalid", "not-wf" or "error"
  std::string Entities;    // "none", "parameter", "general" or "both" (empty: "none")
  std::string Collection;  // the folder of its collection: "xmltest", "sun", ...
  std::string Path;        // the test document: suite folder, collection base, URI
};

// The cases of the named collections (the xml:base folders of the catalog's top-level groups,
// "xmltest" for "xmltest/"), in catalog order. The catalog is read with external resources
// resolved against suiteFolder and nothing fetched from the network. Raises whatever the parser
// raises for a catalog it can't read, and std::runtime_error for a case without ID, TYPE or URI.
std::vector<TConformanceCase> ReadConformanceCatalog(const std::string& suiteFolder,
                                                     const std::vector<std::string>& collections);

}  // namespace tessaro::xml::conformance
