/*
 * Reads the suite's top catalog, xmlconf.xml, with the project's own parser, with file access
 * rooted at the suite folder and no network fetching, then walks its top-level TESTCASES groups. A
 * group is kept only when its xml:base, with trailing slashes removed, is one of the requested
 * collection names. CollectCases then gathers that group's TEST elements depth first, recursing
 * into nested TESTCASES, and prefixes each URI with the group's resolved folder. Cases come out in
 * document order, and a TEST lacking ID, TYPE or URI aborts the whole read.
 */
#include "xml/conformance/conformance_catalog.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "support/rebased_files.h"
#include "xml/reader/xml_front.h"

namespace tessaro::xml::conformance {

namespace {

// The TEST elements below group, depth first in document order (groups nest in some catalogs).
void CollectCases(const TIcXMLElement& group, const std::string& collection, const std::string& base,
                  std::vector<TConformanceCase>& cases) {
  // Only TESTCASES and TEST children count; nested groups reuse the outer collection name and
  // base, so a nested xml:base is not applied.
  for (TIcXMLElement* child = group.firstChildElement(); child; child = child->nextSiblingElement()) {
    if (child->nodeName() == "TESTCASES") {
      CollectCases(*child, collection, base, cases);
      continue;
    }
    if (child->nodeName() != "TEST") continue;
    TConformanceCase c{child->getAttribute("ID"), child->getAttribute("TYPE"),
                       child->getAttribute("ENTITIES"), collection, base + child->getAttribute("URI")};
    // URI is checked on the attribute itself, because Path already carries the base prefix and so
    // is never empty.
    if (c.Id.empty() || c.Type.empty() || child->getAttribute("URI").empty())
      throw std::runtime_error("catalog case without ID, TYPE or URI in " + collection);
    // A TEST without an ENTITIES attribute is recorded as "none".
    if (c.Entities.empty()) c.Entities = "none";
    cases.push_back(std::move(c));
  }
}

}  // namespace

std::vector<TConformanceCase> ReadConformanceCatalog(const std::string& suiteFolder,
                                                     const std::vector<std::string>& collections) {
  test::RebasedFiles files(suiteFolder);
  TXMLParser parser;
  parser.SetRetrieveInternetURI(false);
  TExternalAccess access;
  access.Files = &files;
  parser.SetExternalAccess(access);
  TXMLDocument catalog;
  parser.ParseFile(files.Resolve("xmlconf.xml"), catalog);

  std::vector<TConformanceCase> cases;
  TIcXMLElement* suite = documentElement(&catalog);
  for (TIcXMLElement* group = firstChildElement(suite); group; group = nextSiblingElement(group)) {
    if (group->nodeName() != "TESTCASES") continue;
    std::string base = group->getAttribute("xml:base");
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (std::find(collections.begin(), collections.end(), base) == collections.end()) continue;
    // The base passed down ends in a slash, so a URI "valid/sa/001.xml" joins as the group folder,
    // "/", then the URI.
    CollectCases(*group, base, files.Resolve(base) + "/", cases);
  }
  return cases;
}

}  // namespace tessaro::xml::conformance
