/*
 * Reads one catalog file into a flat list of entries. ReadCatalogFile checks that the URI is a
 * local file that exists and is within the external-resource size limit. It then parses the file
 * with a file system that holds no files and checks that the root is a catalog element in the
 * catalog namespace. CollectEntries walks the root's child elements without recursion, carrying
 * xml:base and prefer down through groups, and turns each known element into a TCatalogEntry
 * through kEntryForms. Parser errors and standard exceptions end as a Broken result with a Problem
 * text and no entries.
 */
#include "xml/catalog/catalog_file.h"

#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/no_files.h"
#include "xml/entities/uri_reference.h"
#include "xml/input/file_stream.h"
#include "xml/limits.h"
#include "xml/parser_error.h"
#include "xml/reader/xml_front.h"

namespace tessaro::xml {

namespace {

constexpr std::string_view kCatalogNamespace = "urn:oasis:names:tc:entity:xmlns:xml:catalog";

bool HasAttribute(const TIcXMLElement& element, std::string_view name) {
  // Only presence counts, so an attribute with an empty value is still present.
  return element.getAttributeNode(name) != nullptr;
}

// The namespace of an element's name, from the xmlns attributes of it and its ancestors.
std::string NamespaceOf(const TIcXMLElement& element) {
  const std::string& name = element.nodeName();
  const std::size_t colon = name.find(':');
  // "cat:entry" looks for "xmlns:cat", and an unprefixed name looks for "xmlns".
  const std::string attribute = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
  // The nearest element declaring the attribute wins. The walk stops at the first non-element
  // ancestor, and an undeclared prefix gives an empty namespace.
  for (const TIcXMLNode* node = &element; node && node->nodeType() == NodeType::Element;
       node = node->parentNode()) {
    const auto& ancestor = static_cast<const TIcXMLElement&>(*node);
    if (HasAttribute(ancestor, attribute)) return ancestor.getAttribute(attribute);
  }
  return {};
}

std::string LocalName(const std::string& name) {
  const std::size_t colon = name.find(':');
  // "cat:group" gives "group". A name without a colon is returned whole.
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

struct TEntryForm {
  std::string_view element;
  TCatalogEntryKind kind;
  std::string_view matchAttribute;  // empty for nextCatalog
  std::string_view targetAttribute;
};

// Maps each entry element's local name to its kind and to the attributes read for Match and
// Target.
constexpr TEntryForm kEntryForms[] = {
    {"public", TCatalogEntryKind::Public, "publicId", "uri"},
    {"system", TCatalogEntryKind::System, "systemId", "uri"},
    {"rewriteSystem", TCatalogEntryKind::RewriteSystem, "systemIdStartString", "rewritePrefix"},
    {"systemSuffix", TCatalogEntryKind::SystemSuffix, "systemIdSuffix", "uri"},
    {"uri", TCatalogEntryKind::Uri, "name", "uri"},
    {"rewriteURI", TCatalogEntryKind::RewriteUri, "uriStartString", "rewritePrefix"},
    {"uriSuffix", TCatalogEntryKind::UriSuffix, "uriSuffix", "uri"},
    {"delegatePublic", TCatalogEntryKind::DelegatePublic, "publicIdStartString", "catalog"},
    {"delegateSystem", TCatalogEntryKind::DelegateSystem, "systemIdStartString", "catalog"},
    {"delegateURI", TCatalogEntryKind::DelegateUri, "uriStartString", "catalog"},
    {"nextCatalog", TCatalogEntryKind::NextCatalog, "", "catalog"},
};

// Collects the entries of element's children (catalog or group), with the base and preference
// in force. Groups nest one level by the standard; deeper nesting is read the same way, but
// without recursion, so no catalog can exhaust the stack.
void CollectEntries(const TIcXMLElement& root, const std::string& rootBase, bool rootPrefer,
                    std::vector<TCatalogEntry>& entries) {
  // next is the sibling still to visit at this level. base and preferPublic are the values in
  // force for it.
  struct TLevel {
    const TIcXMLElement* next;
    std::string base;
    bool preferPublic;
  };
  std::vector<TLevel> levels{{root.firstChildElement(), rootBase, rootPrefer}};
  while (!levels.empty()) {
    // The reference is never used after the push_back below, which may reallocate levels.
    TLevel& level = levels.back();
    const TIcXMLElement* element = level.next;
    if (!element) {
      levels.pop_back();
      continue;
    }
    // The cursor moves on first, so every continue below proceeds to the next sibling.
    level.next = element->nextSiblingElement();
    // A foreign-namespace element is skipped together with all its children.
    if (NamespaceOf(*element) != kCatalogNamespace) continue;
    std::string base = level.base;
    if (HasAttribute(*element, "xml:base"))
      base = ResolveUriReference(base, element->getAttribute("xml:base"));
    bool preferPublic = level.preferPublic;
    if (HasAttribute(*element, "prefer")) {
      const std::string prefer = element->getAttribute("prefer");
      // Values other than "system" and "public" keep the inherited preference.
      if (prefer == "system") preferPublic = false;
      if (prefer == "public") preferPublic = true;
    }
    const std::string local = LocalName(element->nodeName());
    if (local == "group") {
      levels.push_back({element->firstChildElement(), base, preferPublic});
      continue;
    }
    for (const TEntryForm& form : kEntryForms) {
      if (local != form.element) continue;
      // An entry missing its target, or a needed match attribute, is dropped without a warning.
      if (!HasAttribute(*element, form.targetAttribute)) break;
      if (!form.matchAttribute.empty() && !HasAttribute(*element, form.matchAttribute)) break;
      TCatalogEntry entry{form.kind, {}, {}, preferPublic};
      if (!form.matchAttribute.empty()) entry.Match = element->getAttribute(form.matchAttribute);
      if (form.kind == TCatalogEntryKind::Public || form.kind == TCatalogEntryKind::DelegatePublic)
        entry.Match = NormalizePublicId(entry.Match);
      // Targets are resolved against the base in force, so every Target is absolute.
      entry.Target = ResolveUriReference(base, element->getAttribute(form.targetAttribute));
      entries.push_back(std::move(entry));
      break;
    }
  }
}

}  // namespace

std::string NormalizePublicId(std::string_view publicId) {
  std::string normal;
  bool space = false;
  for (const char c : publicId) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = true;
      continue;
    }
    // A space is written only between characters, so leading and trailing white space disappears:
    // "  a \t b  " gives "a b".
    if (space && !normal.empty()) normal += ' ';
    space = false;
    normal += c;
  }
  return normal;
}

TCatalogFile ReadCatalogFile(const std::string& uri, platform::Files& files) {
  TCatalogFile catalog;
  // Anything that is not a file URI, including http ones, is reported as NotLocal without being
  // fetched.
  const std::optional<std::string> path = FileUriToPath(uri);
  if (!path) {
    catalog.Result = TCatalogReadResult::NotLocal;
    return catalog;
  }
  if (!files.FileExists(*path)) {
    catalog.Result = TCatalogReadResult::Missing;
    return catalog;
  }
  try {
    // Bounded like any external resource, so a catalog list naming a huge file costs nothing.
    {
      const std::unique_ptr<platform::File> file =
          files.Open(*path, platform::FileAccess::Read, platform::FileShare::Read,
                     platform::FileDisposition::OpenExisting);
      // -1 stands for an Open that returned no file. The file closes when this block ends, before
      // the whole-file read below.
      const std::int64_t size = file ? file->Size() : -1;
      // The size is checked before it is read in full. The cast is done only once size is known to
      // be non-negative.
      if (size < 0 || static_cast<std::uint64_t>(size) > kMaxExternalResourceSize) {
        catalog.Result = TCatalogReadResult::Broken;
        catalog.Problem = size < 0 ? "unreadable" : "too large";
        return catalog;
      }
    }
    TXMLStringStream stream(platform::ReadWholeFile(files, *path));
    // The files its parse may open besides the catalog: none, so its DTD is never read.
    platform::NoFiles noFiles(PathStyle::Posix);
    TExternalAccess access;
    access.Files = &noFiles;
    TXMLParser parser;
    // Internet fetches are off as well, so parsing reaches nothing beyond the catalog's own text.
    parser.SetRetrieveInternetURI(false);
    parser.SetExternalAccess(access);
    parser.SetSourceName(*path);
    TXMLDocument document;
    parser.ParseStream(stream, document);
    const TIcXMLElement* root = document.documentElement();
    // The root must be named "catalog" under any prefix and must lie in the catalog namespace.
    if (!root || LocalName(root->nodeName()) != "catalog" || NamespaceOf(*root) != kCatalogNamespace) {
      catalog.Result = TCatalogReadResult::NotACatalog;
      return catalog;
    }
    // The root's xml:base is resolved against the file's own URI. Only prefer="system" on the root
    // turns the public preference off.
    CollectEntries(
        *root,
        HasAttribute(*root, "xml:base") ? ResolveUriReference(uri, root->getAttribute("xml:base")) : uri,
        root->getAttribute("prefer") != "system", catalog.Entries);
    catalog.Result = TCatalogReadResult::Read;
  } catch (const EIcXMLParserError& error) {
    catalog.Result = TCatalogReadResult::Broken;
    catalog.Problem =
        error.Line() > 0 ? "line " + std::to_string(error.Line()) + ": " + error.Message() : error.Message();
    // Entries are cleared, so a Broken result never carries entries from a partly read file.
    catalog.Entries.clear();
  } catch (const std::exception& error) {
    catalog.Result = TCatalogReadResult::Broken;
    catalog.Problem = error.what();
    catalog.Entries.clear();
  }
  return catalog;
}

}  // namespace tessaro::xml
