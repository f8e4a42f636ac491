/*
 * Resolves external identifiers and URIs through an ordered list of XML catalog files. Resolve and
 * ResolveUri each start Search over FCatalogs with a fresh visited set. Search loads each catalog
 * through Load and asks LookIn, which tries the entry kinds in a fixed order and recurses into
 * Delegate or Search for delegated and next catalogs. The visited set is shared through that
 * recursion, so each catalog is consulted once per query. Loaded files, failed ones included, stay
 * cached in FLoaded for the object's life, and WarnOnce reports each warning key at most once.
 */
#include "xml/catalog/catalog.h"

#include <algorithm>
#include <utility>

#include "xml/entities/uri_reference.h"
#include "xml/messages.h"

namespace tessaro::xml {

namespace {

bool IsAbsolutePath(const std::string& path) {
  // A leading '/' or '\\', or a colon in the second place as in "C:x", counts as absolute,
  // whatever the files' path style.
  return path.starts_with('/') || path.starts_with('\\') || (path.size() >= 2 && path[1] == ':');
}

// A catalog named on a command line or in the environment, as an absolute URI.
std::string CatalogUri(const std::string& name, platform::Files& files) {
  if (HasUriScheme(name)) return name;
  if (IsAbsolutePath(name)) return PathToFileUri(name);
  // Relative names are fixed against the current directory at construction, so a later change of
  // directory does not move them.
  return PathToFileUri(JoinPath(files.Style(), files.CurrentDirectory(), name));
}

// The entry of kind whose Match is the longest prefix (or suffix) of text; none when none is.
const TCatalogEntry* Longest(const TCatalogFile& file, TCatalogEntryKind kind, const std::string& text,
                             bool suffix) {
  const TCatalogEntry* best = nullptr;
  for (const TCatalogEntry& entry : file.Entries) {
    if (entry.Kind != kind) continue;
    const bool matches = suffix ? text.ends_with(entry.Match) : text.starts_with(entry.Match);
    if (matches && (!best || entry.Match.size() > best->Match.size())) best = &entry;
  }
  return best;
}

const TCatalogEntry* Exact(const TCatalogFile& file, TCatalogEntryKind kind, const std::string& text) {
  // The first exact match in document order wins.
  for (const TCatalogEntry& entry : file.Entries) {
    if (entry.Kind == kind && entry.Match == text) return &entry;
  }
  return nullptr;
}

}  // namespace

TXMLCatalog::TXMLCatalog(std::vector<std::string> catalogs, platform::Files& files, TCatalogWarning warn)
    : FFileSystem(files), FWarn(std::move(warn)) {
  for (const std::string& name : catalogs) {
    // Empty names are dropped rather than resolved against the current directory.
    if (!name.empty()) FCatalogs.push_back(CatalogUri(name, files));
  }
}

std::optional<std::string> TXMLCatalog::Resolve(std::string_view publicId, std::string_view systemId) {
  // Normalised so it compares equal to the normalised Match of public and delegatePublic entries.
  const std::string publicName = NormalizePublicId(publicId);
  const std::string systemName(systemId);
  if (publicName.empty() && systemName.empty()) return std::nullopt;
  std::set<std::string> visited;
  TLookup found = Search(TQuery::External, publicName, systemName, FCatalogs, visited);
  // A failed external lookup, a delegation that found nothing included, is retried as a URI lookup
  // of the system identifier with a new visited set. Without a system identifier the result is
  // returned as is.
  if (found.location || systemName.empty()) return found.location;
  return ResolveUri(systemName);
}

std::optional<std::string> TXMLCatalog::ResolveUri(std::string_view uri) {
  if (uri.empty()) return std::nullopt;
  std::set<std::string> visited;
  return Search(TQuery::Uri, {}, std::string(uri), FCatalogs, visited).location;
}

TXMLCatalog::TLookup TXMLCatalog::Search(TQuery query, const std::string& publicId,
                                         const std::string& systemId,
                                         const std::vector<std::string>& catalogs,
                                         std::set<std::string>& visited) {
  for (const std::string& uri : catalogs) {
    // Each catalog is consulted once per search, so a loop of next catalogs or delegations
    // ends.
    if (!visited.insert(uri).second) {
      // The "#loop" suffix keeps this key apart from Load's keys, so one catalog can be warned
      // about both as missing and as a loop.
      WarnOnce(uri + "#loop", FormatMessage(TXMLMessage::CatalogLoop, uri));
      continue;
    }
    // Load never fails. An unreadable catalog has no entries, so LookIn finds nothing in it and
    // the loop goes on.
    const TCatalogFile& file = Load(uri);
    TLookup found = LookIn(query, file, publicId, systemId, visited);
    // done travels back up through every enclosing Search, so a delegation anywhere ends the whole
    // query.
    if (found.location || found.done) return found;
  }
  return {};
}

TXMLCatalog::TLookup TXMLCatalog::LookIn(TQuery query, const TCatalogFile& file, const std::string& publicId,
                                         const std::string& systemId, std::set<std::string>& visited) {
  using K = TCatalogEntryKind;
  const bool external = query == TQuery::External;
  // Order for a system identifier or URI: exact match, longest rewrite prefix, longest suffix,
  // then delegation.
  if (!systemId.empty()) {
    if (const TCatalogEntry* entry = Exact(file, external ? K::System : K::Uri, systemId))
      return {entry->Target, true};
    if (const TCatalogEntry* entry =
            Longest(file, external ? K::RewriteSystem : K::RewriteUri, systemId, false))
      return {entry->Target + systemId.substr(entry->Match.size()), true};
    if (const TCatalogEntry* entry = Longest(file, external ? K::SystemSuffix : K::UriSuffix, systemId, true))
      return {entry->Target, true};
    // This only tests that some delegate entry matches. Delegate collects all the matching ones.
    if (Longest(file, external ? K::DelegateSystem : K::DelegateUri, systemId, false))
      return Delegate(query, external ? K::DelegateSystem : K::DelegateUri, file, {}, systemId, visited);
  }
  if (external && !publicId.empty()) {
    for (const TCatalogEntry& entry : file.Entries) {
      // A public entry counts only under prefer "public" or when there is no system identifier.
      if (entry.Kind == K::Public && entry.Match == publicId && (entry.PreferPublic || systemId.empty()))
        return {entry.Target, true};
    }
    for (const TCatalogEntry& entry : file.Entries) {
      // The first qualifying delegatePublic entry hands over to Delegate, which gathers every
      // qualifying one.
      if (entry.Kind == K::DelegatePublic && publicId.starts_with(entry.Match) &&
          (entry.PreferPublic || systemId.empty()))
        return Delegate(query, K::DelegatePublic, file, publicId, {}, visited);
    }
  }
  // Next catalogs are searched only when nothing in this file matched, in document order.
  std::vector<std::string> next;
  for (const TCatalogEntry& entry : file.Entries) {
    if (entry.Kind == K::NextCatalog) next.push_back(entry.Target);
  }
  if (next.empty()) return {};
  return Search(query, publicId, systemId, next, visited);
}

TXMLCatalog::TLookup TXMLCatalog::Delegate(TQuery query, TCatalogEntryKind kind, const TCatalogFile& file,
                                           const std::string& publicId, const std::string& systemId,
                                           std::set<std::string>& visited) {
  const std::string& key = kind == TCatalogEntryKind::DelegatePublic ? publicId : systemId;
  std::vector<const TCatalogEntry*> matching;
  for (const TCatalogEntry& entry : file.Entries) {
    if (entry.Kind != kind || !key.starts_with(entry.Match)) continue;
    // Each delegatePublic entry is checked against its own prefer value, as LookIn only checked
    // the first match.
    if (kind == TCatalogEntryKind::DelegatePublic && !entry.PreferPublic && !systemId.empty()) continue;
    matching.push_back(&entry);
  }
  // Longest prefixes first; the same catalog named twice is consulted once.
  std::stable_sort(matching.begin(), matching.end(), [](const TCatalogEntry* a, const TCatalogEntry* b) {
    return a->Match.size() > b->Match.size();
  });
  std::vector<std::string> catalogs;
  for (const TCatalogEntry* entry : matching) {
    if (std::find(catalogs.begin(), catalogs.end(), entry->Target) == catalogs.end())
      catalogs.push_back(entry->Target);
  }
  // Only the delegated catalogs are searched, not this file's next catalogs or the rest of the
  // list. visited stays shared, so cycles still end.
  TLookup found = Search(query, publicId, systemId, catalogs, visited);
  // done is set even when nothing was found, so the search stops here.
  found.done = true;
  return found;
}

const TCatalogFile& TXMLCatalog::Load(const std::string& uri) {
  // Failed reads are cached too, so a missing file is neither read nor warned about again.
  auto it = FLoaded.find(uri);
  if (it != FLoaded.end()) return it->second;
  TCatalogFile file = ReadCatalogFile(uri, FFileSystem);
  switch (file.Result) {
    case TCatalogReadResult::Read:
      break;
    case TCatalogReadResult::Missing:
      WarnOnce(uri, FormatMessage(TXMLMessage::CatalogMissing, uri));
      break;
    case TCatalogReadResult::NotLocal:
      WarnOnce(uri, FormatMessage(TXMLMessage::CatalogNotLocal, uri));
      break;
    case TCatalogReadResult::Broken:
      WarnOnce(uri, FillMessage(TXMLMessage::CatalogBroken, {uri, file.Problem}));
      break;
    case TCatalogReadResult::NotACatalog:
      WarnOnce(uri, FormatMessage(TXMLMessage::CatalogNotACatalog, uri));
      break;
  }
  // The returned reference stays valid for the object's life, because std::map never moves its
  // nodes on insertion.
  return FLoaded.emplace(uri, std::move(file)).first->second;
}

void TXMLCatalog::WarnOnce(const std::string& key, const std::string& message) {
  // The key is recorded even without a callback.
  if (FWarned.insert(key).second && FWarn) FWarn(message);
}

}  // namespace tessaro::xml
