/*
 * Builds warning lines for the external DTDs and entities that a parse could not read or, with
 * internet reading off, did not fetch. Handler gives the parser a callback that passes each
 * file-not-found event to Add, which picks one of three wordings from the address tried.
 * AddUnfetched runs after the parse and walks the doctype and its external entity declarations for
 * internet addresses. Both go through AddLine, which drops exact duplicates and keeps the order in
 * which lines were first met.
 */
#include "tools/xmlcheck/resource_notices.h"

#include <algorithm>

#include "common/ascii_case.h"
#include "common/trim.h"
#include "xml/xml.h"

namespace tessaro::xmlcheck {

namespace {

std::string WhatItIs(const xml::TIcExternalNode& node) {
  return dynamic_cast<const xml::TIcDocumentType*>(&node) ? "external DTD" : "external entity";
}

// True for a leading "/" or "\" or for a drive letter form such as "C:".
bool IsAbsolute(const std::string& path) {
  return path.starts_with('/') || path.starts_with('\\') || (path.size() >= 2 && path[1] == ':');
}

}  // namespace

TResourceNotices::TResourceNotices(std::string fileName, platform::Files& files, bool noInternet,
                                   xml::TIdentifierResolver* catalog)
    : FFileName(std::move(fileName)), FFiles(files), FNoInternet(noInternet), FCatalog(catalog) {}

xml::TFileNotFoundEvent TResourceNotices::Handler() {
  // The callback captures this, so the object must outlive the parse that uses it.
  return [this](xml::TIcExternalNode& sender, const std::string& tried) { Add(sender, tried); };
}

void TResourceNotices::Add(const xml::TIcExternalNode& node, const std::string& tried) {
  const std::string systemId = TrimControls(node.systemId());
  // The public id stands in as the name when there is no system id.
  const std::string named = systemId.empty() ? TrimControls(node.publicId()) : systemId;
  std::string line = FFileName + ": warning: " + WhatItIs(node) + " \"" + named + "\" ";
  // With internet reading off, an internet address can only have come from a catalog's mapping.
  if (xml::IsInternetAddress(AsciiLowerCase(tried)) && FNoInternet) {
    line += "was not fetched (--no-internet; a catalog names " + tried + ")";
  } else if (systemId.empty() && tried == AsciiLowerCase(named)) {
    line += FCatalog ? "was not read (no system identifier, and no catalog names it)"
                     : "was not read (no system identifier)";
  } else {
    // A relative path is joined onto the current directory so the warning shows the full place
    // looked at.
    const std::string where = xml::IsInternetAddress(AsciiLowerCase(tried)) || IsAbsolute(tried)
                                  ? tried
                                  : JoinPath(FFiles.Style(), FFiles.CurrentDirectory(), tried);
    line += "was not read (looked at " + where + ")";
  }
  AddLine(line);
}

void TResourceNotices::AddUnfetched(const xml::TIcXMLDocument& document) {
  if (!FNoInternet) return;
  const xml::TIcDocumentType* doctype = document.doctype();
  if (!doctype) return;
  const auto check = [&](const xml::TIcExternalNode& node) {
    const std::string systemId = TrimControls(node.systemId());
    if (!xml::IsInternetAddress(AsciiLowerCase(systemId))) return;
    // A catalog's location was read, or its failure was told through the event.
    if (FCatalog && FCatalog->Resolve(TrimControls(node.publicId()), systemId)) return;
    AddLine(FFileName + ": warning: " + WhatItIs(node) + " \"" + systemId + "\" was not fetched (" +
            (FCatalog ? "--no-internet, and no catalog names it" : "--no-internet") + ")");
  };
  check(*doctype);
  for (const xml::TIcXMLNode* node = doctype->declarations().firstNode(); node; node = node->nextSibling()) {
    const auto* entity = dynamic_cast<const xml::TIcCustomEntityDecl*>(node);
    // Internal entities and unparsed general entities are skipped.
    if (!entity || entity->IsInternal()) continue;
    if (const auto* general = dynamic_cast<const xml::TIcGEntityDecl*>(entity);
        general && general->IsUnparsed())
      continue;
    check(*entity);
  }
}

void TResourceNotices::AddLine(const std::string& line) {
  // Linear search.
  if (std::find(FLines.begin(), FLines.end(), line) == FLines.end()) FLines.push_back(line);
}

}  // namespace tessaro::xmlcheck
