#pragma once
// One XML catalog file read into its entries, in document order. The file is read with the
// library's own parser and the catalog's DTD is never read: nothing but the file itself is
// opened.

#include <string>
#include <vector>

#include "platform/files.h"

namespace tessaro::xml {

enum class TCatalogEntryKind {
  Public,          // Match: a public identifier (normalised); Target: a URI
  System,          // Match: a system identifier; Target: a URI
  RewriteSystem,   // Match: a system identifier's start; Target: the prefix that replaces it
  SystemSuffix,    // Match: a system identifier's end; Target: a URI
  Uri,             // Match: a URI; Target: a URI
  RewriteUri,      // Match: a URI's start; Target: the prefix that replaces it
  UriSuffix,       // Match: a URI's end; Target: a URI
  DelegatePublic,  // Match: a public identifier's start; Target: a catalog
  DelegateSystem,  // Match: a system identifier's start; Target: a catalog
  DelegateUri,     // Match: a URI's start; Target: a catalog
  NextCatalog,     // Target: a catalog
};

struct TCatalogEntry {
  TCatalogEntryKind Kind;
  std::string Match;
  // Absolute: resolved against the entry's xml:base, else the catalog file's own URI.
  std::string Target;
  // The prefer attribute in force ("public", the default, unless "system" was said).
  bool PreferPublic = true;
};

enum class TCatalogReadResult { Read, Missing, NotLocal, Broken, NotACatalog };

struct TCatalogFile {
  TCatalogReadResult Result = TCatalogReadResult::Missing;
  // With Broken: the parser's message and line.
  std::string Problem;
  std::vector<TCatalogEntry> Entries;
};

// Public identifiers compare with runs of white space as one space and none at either end.
std::string NormalizePublicId(std::string_view publicId);

// Reads the catalog at uri (an absolute file:// URI). Elements outside the catalog namespace,
// unknown entries and entries missing an attribute are ignored. Never throws.
TCatalogFile ReadCatalogFile(const std::string& uri, platform::Files& files);

}  // namespace tessaro::xml
