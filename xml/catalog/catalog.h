#pragma once
// XML catalogs as a resolver of external identifiers: a list of catalog files, consulted in
// order, each with its delegations and next catalogs. Files are read the first time they are
// needed and kept for the life of the object, so one object serves a whole run; nothing is
// read while no identifier is asked for.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "xml/catalog/catalog_file.h"
#include "xml/entities/identifier_resolver.h"

namespace tessaro::xml {

// Told, once per catalog file, why it was skipped (missing, broken, a loop).
using TCatalogWarning = std::function<void(const std::string& message)>;

class TXMLCatalog : public TIdentifierResolver {
 public:
  // catalogs: file paths (relative ones against the files' current directory) or file:// URIs,
  // in the order they are consulted.
  TXMLCatalog(std::vector<std::string> catalogs, platform::Files& files, TCatalogWarning warn);

  // An external identifier: system, rewriteSystem, systemSuffix and delegateSystem entries for
  // the system identifier, then public and delegatePublic entries for the public one (only
  // where prefer is "public" or there is no system identifier), then the next catalogs; each
  // catalog in turn. A delegation ends the search whatever it finds. When nothing matches, the
  // system identifier is looked up as a URI (uri, rewriteURI, uriSuffix, delegateURI).
  std::optional<std::string> Resolve(std::string_view publicId, std::string_view systemId) override;

  // A URI reference: uri, rewriteURI, uriSuffix, delegateURI entries, then the next catalogs.
  std::optional<std::string> ResolveUri(std::string_view uri);

  // How many catalog files have been read (for tests and measurements).
  std::size_t FilesRead() const { return FLoaded.size(); }

 private:
  // What looking in one catalog gave: a location, or the end of the search (a delegation that
  // found nothing), or nothing and the search goes on.
  struct TLookup {
    std::optional<std::string> location;
    bool done = false;
  };
  enum class TQuery { External, Uri };

  TLookup Search(TQuery query, const std::string& publicId, const std::string& systemId,
                 const std::vector<std::string>& catalogs, std::set<std::string>& visited);
  TLookup LookIn(TQuery query, const TCatalogFile& file, const std::string& publicId,
                 const std::string& systemId, std::set<std::string>& visited);
  TLookup Delegate(TQuery query, TCatalogEntryKind kind, const TCatalogFile& file,
                   const std::string& publicId, const std::string& systemId, std::set<std::string>& visited);
  const TCatalogFile& Load(const std::string& uri);
  void WarnOnce(const std::string& uri, const std::string& message);

  std::vector<std::string> FCatalogs;  // absolute URIs
  platform::Files& FFileSystem;
  TCatalogWarning FWarn;
  std::map<std::string, TCatalogFile> FLoaded;
  std::set<std::string> FWarned;
};

}  // namespace tessaro::xml
