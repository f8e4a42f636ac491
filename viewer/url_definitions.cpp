#include "viewer/url_definitions.h"

#include "common/ascii_case.h"
#include "common/trim.h"
#include "xml/xml.h"

namespace tessaro::viewer {
TUrlDefinition::~TUrlDefinition() {
  std::unique_ptr<TUrlDefinition> rest = std::move(Next);
  while (rest) rest = std::move(rest->Next);
}

std::string FindDefinitionUrl(const TUrlDefinition* first, std::string_view id) {
  for (const TUrlDefinition* d = first; d != nullptr; d = d->Next.get())
    if (EqualsIgnoringAsciiCase(d->Id, id)) return d->Url;
  return {};
}

std::unique_ptr<TUrlDefinition> LoadUrlDefinitions(platform::Files& files, const std::string& folder) {
  std::unique_ptr<TUrlDefinition> list;
  const std::string path = folder + kUrlDefinitionFile;
  if (!files.FileExists(path)) return list;
  xml::TXMLParser parser;
  // The file is read at every start: nothing it declares is fetched from the network, and its
  // relative identifiers name files beside it.
  parser.SetRetrieveInternetURI(false);
  xml::TExternalAccess access;
  access.Files = &files;
  access.BaseFolder = ExtractFileDir(files.Style(), path);
  parser.SetExternalAccess(access);
  xml::TXMLDocument document;
  try {
    parser.ParseFile(path, document);
  } catch (...) {
    // A broken definitions file is as good as none: links by id then simply fail.
    return list;
  }
  const xml::TIcXMLElement* root = xml::documentElement(&document);
  if (root == nullptr || !EqualsIgnoringAsciiCase(root->nodeName(), "definitions")) return list;
  for (const xml::TIcXMLElement* e = xml::firstChildElement(root); e; e = xml::nextSiblingElement(e)) {
    if (!EqualsIgnoringAsciiCase(e->nodeName(), "definition")) continue;
    std::string id = TrimControls(e->getAttribute("id"));
    std::string url = TrimControls(e->getAttribute("url"));
    if (id.empty() || url.empty()) continue;
    list = std::make_unique<TUrlDefinition>(std::move(id), std::move(url),
                                            TrimControls(e->getAttribute("hint")), std::move(list));
  }
  return list;
}

}  // namespace tessaro::viewer
