/*
 * TreeDifference makes one TTreeComparer, which checks the documents' own attributes first and
 * then walks their children level by level. The walk stops at the first difference it records.
 * Children gives each container's children with attribute nodes left out and runs of text merged.
 * Elements open a new frame, text compares merged values, the document type goes to
 * CompareDocumentType, and other nodes go to SameNode. Declarations are compared in order, class
 * by class, and content models recursively. Each allowed difference is marked in the code by the
 * id of its kKnownWriterDifferences entry.
 */
#pragma once
// Compares a document with the document read back from its written text, for the round-trip
// tests and the fuzz target. The comparison is exact but for the differences the node writers
// make on purpose, each listed in kKnownWriterDifferences with its reason; the comparer applies
// exactly those and nothing else.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xml/dtd/att_def.h"
#include "xml/dtd/att_list_decl.h"
#include "xml/dom/attr.h"
#include "xml/dtd/content_model.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/dtd/element_decl.h"
#include "xml/entities/entity_decl.h"
#include "xml/dtd/enumeration.h"
#include "xml/dtd/notation.h"
#include "xml/writer/write_format.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml::test {

// id is the tag the comparer's code marks each allowed difference with; reason states what the
// writer does.
struct TKnownDifference {
  const char* id;
  const char* reason;
};

// What a document written and read again may legitimately lose or change.
inline constexpr TKnownDifference kKnownWriterDifferences[] = {
    {"attribute-whitespace",
     "Attribute values are written with only &, < and \" escaped. A TAB, LF or CR that a "
     "character reference (or an unresolved reference kept as written) put into a value is "
     "written as it is and read back as a space, CR LF as one (and, for a type other than "
     "CDATA, folded with its neighbours and trimmed)."},
    {"one-particle-group",
     "A group of one particle is written without a separator, so a choice of one (which a "
     "lenient reading of \"(|a)\" gives) reads back as a sequence of one; both match alike."},
    {"external-subset-declarations",
     "A document type with a public or system identifier is written with an empty internal "
     "subset (\" []>\"): the declarations of its internal subset are not written, and those of "
     "the external subset come back only when the reader finds the subset again."},
    {"blank-pi-data",
     "A PI is written with its data only when the data is not blank after trimming (bytes of "
     "0x20 and below at either end), so data of nothing but such bytes reads back empty."},
    {"comment-dashes",
     "A comment is written with a space after a dash that another dash or the comment's end "
     "follows (\"--\" inside or \"-\" at the end would end or break the markup), so such a "
     "comment reads back with those spaces."},
    {"adjacent-text",
     "Two text nodes next to each other (markup of an entity is appended after the text that "
     "referred to it) are written as one run of character data and read back as one node."},
};

// Differences of form only: the text differs from the source, the tree read from it does not.
inline constexpr TKnownDifference kWriterFormDifferences[] = {
    {"layout",
     "Markup goes on lines of its own (CR LF) indented by 3 per level, comments, CDATA sections "
     "and PIs 3 deeper than their siblings; with FormatedOutput off everything starts at the "
     "indent it was given. Nothing is added next to character data, and the reader keeps no "
     "whitespace-only text, so the tree does not change."},
    {"attributes", "' name = \"value\"', always between double quotes."},
    {"empty-elements", "An element without content is written \"<a/>\", however the source wrote it."},
    {"references",
     "Text and attribute values are stored expanded, so entity and character references come "
     "back as the characters they stood for; only &amp;, &lt; and (in attributes) &quot; are "
     "written, plus &#n; for bytes a document may not hold and &gt; after \"]]\"."},
    {"declarations",
     "Two spaces before EMPTY, ANY and the identifiers of entities, attribute definitions and "
     "notation identifiers on lines of their own, values lists as \"(a |b )\"; parameter-entity "
     "references are written as the declarations they expanded to."},
    {"entity-values",
     "Literal entity values keep their general-entity references; &, \", %, TAB, LF, CR, a "
     "space after a space and refused bytes are written as character references, so the "
     "replacement text reads back unchanged."},
    {"literals",
     "Identifiers, attribute defaults and XML declaration values are written between double "
     "quotes, or between apostrophes when they hold a double quote."},
    {"xml-declaration",
     "Always written, with the document's attributes in their order (version, encoding, "
     "standalone); version=\"1.0\" comes first when the document has no version."},
};

namespace detail {

// The attribute rule's white space, as it applies to a value read again: TAB, CR and LF become
// spaces, CR LF one space.
inline std::string FoldAttributeValue(const std::string& raw, TAttrType type) {
  std::string value;
  for (std::size_t at = 0; at < raw.size(); ++at) {
    const char c = raw[at];
    // An LF right after a CR is dropped and the CR becomes the space, so "a\r\nb" gives "a b"
    // rather than two spaces.
    if (c == '\n' && at > 0 && raw[at - 1] == '\r') continue;
    value += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
  }
  // A CDATA value ends here. Any other type is also passed through Trim and its runs of spaces
  // shrink to one, so "a\t\tb" becomes "a b".
  if (type == TAttrType::CDATA) return value;
  std::string out;
  for (const char c : Trim(value)) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// The children of a container that the comparison looks at, adjacent text merged.
struct TItem {
  // The first node of a merged run; Children always stores a non-null node here.
  const TIcXMLNode* node;
  std::string text;  // the merged value of a run of text nodes
};

inline std::vector<TItem> Children(const TIcContainer& container) {
  std::vector<TItem> items;
  for (const TIcXMLNode* node = container.firstChild(); node; node = node->nextSibling()) {
    // Attribute nodes are skipped here, because SameAttributes compares them on their own.
    if (node->nodeType() == NodeType::Attribute) continue;
    // A text node right after a text item is appended to it (adjacent-text), so two neighbouring
    // nodes match the single node read back.
    if (node->nodeType() == NodeType::Text && !items.empty() && items.back().node &&
        items.back().node->nodeType() == NodeType::Text) {
      items.back().text += node->nodeValue();
      continue;
    }
    items.push_back({node, node->nodeValue()});
  }
  return items;
}

inline std::string Where(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& step : path) out += "/" + step;
  // The root, with no steps, is written as "/".
  return out.empty() ? "/" : out;
}

class TTreeComparer {
 public:
  std::string Compare(const TIcXMLDocument& a, const TIcXMLDocument& b) {
    // The document's own attributes go first; if they differ, the tree is not walked.
    if (!SameAttributes(a, b, {})) return difference_;
    CompareContainers(a, b);
    return difference_;
  }

 private:
  bool Differ(const std::vector<std::string>& path, const std::string& what, std::string_view x,
              std::string_view y) {
    // Only the first difference is recorded. Returning false lets each check end with return
    // Differ(...).
    if (difference_.empty())
      difference_ =
          Where(path) + ": " + what + " \"" + std::string(x) + "\" became \"" + std::string(y) + "\"";
    return false;
  }

  bool SameAttributes(const TIcContainer& a, const TIcContainer& b, const std::vector<std::string>& path) {
    const TIcXMLAttr* x = a.firstAttribute();
    const TIcXMLAttr* y = b.firstAttribute();
    // Both lists are walked in step, so the attributes must match in order as well as in names and
    // values.
    for (; x && y; x = static_cast<const TIcXMLAttr*>(x->NextSameType()),
                   y = static_cast<const TIcXMLAttr*>(y->NextSameType())) {
      if (x->nodeName() != y->nodeName()) return Differ(path, "attribute", x->nodeName(), y->nodeName());
      // The declared type comes from b, the document read back, and folds both values alike
      // (attribute-whitespace).
      const TAttrType type = y->DeclaredType();
      if (FoldAttributeValue(x->nodeValue(), type) != FoldAttributeValue(y->nodeValue(), type))
        return Differ(path, "value of @" + x->nodeName(), x->nodeValue(), y->nodeValue());
    }
    // One list ended first, and the missing side shows as an empty name.
    if (x || y) return Differ(path, "attribute", x ? x->nodeName() : "", y ? y->nodeName() : "");
    return true;
  }

  // Elements are compared with an explicit stack: trees may be thousands of levels deep.
  void CompareContainers(const TIcContainer& rootA, const TIcContainer& rootB) {
    struct TFrame {
      std::vector<TItem> a, b;
      std::size_t next = 0;
      std::string name;
    };
    // Each frame holds the children of one container and the index of the next pair to compare.
    // path holds one step for each element frame below the root.
    std::vector<TFrame> frames;
    frames.push_back({Children(rootA), Children(rootB), 0, ""});
    std::vector<std::string> path;
    while (!frames.empty() && difference_.empty()) {
      // The reference is taken anew on each pass, because pushing a child frame may move the
      // vector's storage.
      TFrame& frame = frames.back();
      // A frame is done once either list runs out. Only then are the counts compared, so a
      // mismatch after a common prefix is reported as a count, not as a node.
      if (frame.next >= frame.a.size() || frame.next >= frame.b.size()) {
        if (frame.a.size() != frame.b.size()) {
          Differ(path, "number of children", std::to_string(frame.a.size()), std::to_string(frame.b.size()));
          return;
        }
        frames.pop_back();
        // The root frame has no path step, hence the check.
        if (!path.empty()) path.pop_back();
        continue;
      }
      const TItem x = frame.a[frame.next];
      const TItem y = frame.b[frame.next];
      ++frame.next;
      // Steps count from 1, so the first child is "1".
      const std::string step = std::to_string(frame.next);
      if (x.node->nodeType() != y.node->nodeType()) {
        Differ(path, "node type at child " + step, std::to_string(x.node->nodeType()),
               std::to_string(y.node->nodeType()));
        return;
      }
      switch (x.node->nodeType()) {
        case NodeType::Element: {
          const auto& ea = static_cast<const TIcContainer&>(*x.node);
          const auto& eb = static_cast<const TIcContainer&>(*y.node);
          // The step is pushed before the names are compared, so a name difference is reported at
          // the element's own place.
          path.push_back(x.node->nodeName() + "[" + step + "]");
          if (ea.nodeName() != eb.nodeName()) {
            Differ(path, "element name", ea.nodeName(), eb.nodeName());
            return;
          }
          if (!SameAttributes(ea, eb, path)) return;
          frames.push_back({Children(ea), Children(eb), 0, ea.nodeName()});
          break;
        }
        case NodeType::Text:
          // Merged runs are compared, so text split differently across nodes still matches.
          if (x.text != y.text) Differ(path, "text at child " + step, x.text, y.text);
          break;
        case NodeType::DocumentType:
          // The document type is reported under its own path "/!DOCTYPE", whatever the depth.
          CompareDocumentType(static_cast<const TIcDocumentType&>(*x.node),
                              static_cast<const TIcDocumentType&>(*y.node));
          break;
        default:
          SameNode(*x.node, *y.node, path, step);
          break;
      }
    }
  }

  bool SameNode(const TIcXMLNode& x, const TIcXMLNode& y, const std::vector<std::string>& path,
                const std::string& step) {
    if (x.nodeName() != y.nodeName())
      return Differ(path, "name at child " + step, x.nodeName(), y.nodeName());
    // Equal values settle it. Each of the two checks below accepts one writer difference and
    // nothing else.
    if (x.nodeValue() == y.nodeValue()) return true;
    // The read-back comment must equal what CommentBody makes of the original's value.
    if (x.nodeType() == NodeType::Comment && CommentBody(x.nodeValue()) == y.nodeValue())
      return true;  // comment-dashes
    // Accepted only when the original's data is blank and the read-back data is empty.
    if (x.nodeType() == NodeType::ProcessingInstruction && y.nodeValue().empty() &&
        IsBlankText(x.nodeValue()))
      return true;  // blank-pi-data
    return Differ(path, "value at child " + step, x.nodeValue(), y.nodeValue());
  }

  void CompareDocumentType(const TIcDocumentType& a, const TIcDocumentType& b) {
    const std::vector<std::string> path{"!DOCTYPE"};
    if (a.nodeName() != b.nodeName()) return void(Differ(path, "name", a.nodeName(), b.nodeName()));
    if (a.publicId() != b.publicId()) return void(Differ(path, "public id", a.publicId(), b.publicId()));
    if (a.systemId() != b.systemId()) return void(Differ(path, "system id", a.systemId(), b.systemId()));
    // With either identifier the internal subset is not written, so the declarations are not
    // compared at all.
    if (!a.publicId().empty() || !a.systemId().empty()) return;  // external-subset-declarations
    const TIcXMLNode* x = a.declarations().firstNode();
    const TIcXMLNode* y = b.declarations().firstNode();
    // Declarations are numbered from 1 and compared pair by pair in document order.
    int index = 1;
    for (; x && y; x = x->nextSibling(), y = y->nextSibling(), ++index) {
      if (!SameDeclaration(*x, *y, path, std::to_string(index))) return;
    }
    if (x || y) Differ(path, "declaration", x ? x->nodeName() : "(none)", y ? y->nodeName() : "(none)");
  }

  bool SameModel(const TIcContentModel* x, const TIcContentModel* y, const std::vector<std::string>& path) {
    // Both null is a match; exactly one null is a difference.
    if (!x || !y) {
      if (x == y) return true;
      return Differ(path, "content model", x ? "some" : "none", y ? "some" : "none");
    }
    // The separator counts only for groups of more than one particle, because a one-particle group
    // is written without one (one-particle-group).
    if (x->nodeName() != y->nodeName() || x->kind() != y->kind() || x->occurrence() != y->occurrence() ||
        (x->particles().length() > 1 && x->separator() != y->separator()))
      return Differ(path, "content particle", x->nodeName(), y->nodeName());
    const TIcXMLNode* px = x->particles().firstNode();
    const TIcXMLNode* py = y->particles().firstNode();
    for (; px && py; px = px->nextSibling(), py = py->nextSibling()) {
      // A particle that is not a content model casts to null, and two such particles in the same
      // place match.
      if (!SameModel(dynamic_cast<const TIcContentModel*>(px), dynamic_cast<const TIcContentModel*>(py),
                     path))
        return false;
    }
    if (px || py) return Differ(path, "number of particles", px ? "more" : "", py ? "more" : "");
    return true;
  }

  bool SameDeclaration(const TIcXMLNode& x, const TIcXMLNode& y, std::vector<std::string> path,
                       const std::string& step) {
    // path is a copy, so steps added here never reach the caller. Once the names match, the step
    // reads e.g. "3 book".
    path.push_back(step);
    if (x.nodeType() != y.nodeType())
      return Differ(path, "declaration type", std::to_string(x.nodeType()), std::to_string(y.nodeType()));
    if (x.nodeName() != y.nodeName()) return Differ(path, "name", x.nodeName(), y.nodeName());
    path.back() += " " + x.nodeName();
    // The classes are tried in turn on x, and y is cast to the same class. This relies on the
    // equal node types checked above.
    if (const auto* ex = dynamic_cast<const TIcElementDecl*>(&x)) {
      return SameModel(ex->contentModel(), static_cast<const TIcElementDecl&>(y).contentModel(), path);
    }
    if (const auto* lx = dynamic_cast<const TIcAttListDecl*>(&x)) {
      const auto& ly = static_cast<const TIcAttListDecl&>(y);
      const TIcXMLNode* dx = lx->definitions().firstNode();
      const TIcXMLNode* dy = ly.definitions().firstNode();
      for (; dx && dy; dx = dx->nextSibling(), dy = dy->nextSibling()) {
        const auto& ax = static_cast<const TIcAttDef&>(*dx);
        const auto& ay = static_cast<const TIcAttDef&>(*dy);
        // Definitions are compared pairwise in order: name, type and default kind first, then the
        // default value and the enumerated values.
        if (ax.nodeName() != ay.nodeName() || ax.attributeType() != ay.attributeType() ||
            ax.defaultKind() != ay.defaultKind())
          return Differ(path, "attribute definition", ax.nodeName(), ay.nodeName());
        if (ax.defaultValue() != ay.defaultValue())
          return Differ(path, "default of " + ax.nodeName(), ax.defaultValue(), ay.defaultValue());
        if (!SameValues(ax.values(), ay.values())) return Differ(path, "values of " + ax.nodeName(), "", "");
      }
      if (dx || dy) return Differ(path, "number of definitions", "", "");
      return true;
    }
    if (const auto* nx = dynamic_cast<const TIcCustomEntityDecl*>(&x)) {
      const auto& ny = static_cast<const TIcCustomEntityDecl&>(y);
      // A parameter entity and a general entity differ even when their names are equal.
      if ((dynamic_cast<const TIcPEntityDecl*>(nx) != nullptr) !=
          (dynamic_cast<const TIcPEntityDecl*>(&ny) != nullptr))
        return Differ(path, "entity kind", "", "");
      if (nx->publicId() != ny.publicId() || nx->systemId() != ny.systemId())
        return Differ(path, "identifiers", nx->publicId() + " " + nx->systemId(),
                      ny.publicId() + " " + ny.systemId());
      const auto* gx = dynamic_cast<const TIcGEntityDecl*>(nx);
      const auto* gy = dynamic_cast<const TIcGEntityDecl*>(&ny);
      // The notation and unparsed flag are compared only when both are general entities.
      if (gx && gy && (gx->IsUnparsed() != gy->IsUnparsed() || gx->notationName() != gy->notationName()))
        return Differ(path, "notation", gx->notationName(), gy->notationName());
      // Only an internal entity has its value compared; an external one is judged by its
      // identifiers alone.
      if (nx->IsInternal() && nx->nodeValue() != ny.nodeValue())
        return Differ(path, "value", nx->nodeValue(), ny.nodeValue());
      return true;
    }
    if (const auto* ox = dynamic_cast<const TIcNotation*>(&x)) {
      const auto& oy = static_cast<const TIcNotation&>(y);
      if (ox->publicId() != oy.publicId() || ox->systemId() != oy.systemId())
        return Differ(path, "identifiers", ox->publicId() + " " + ox->systemId(),
                      oy.publicId() + " " + oy.systemId());
      return true;
    }
    // Any other declaration class falls back to SameNode's name and value check, with its comment
    // and PI allowances.
    return SameNode(x, y, path, step);
  }

  static bool SameValues(const TIcEnumeration* x, const TIcEnumeration* y) {
    // Both null match; exactly one null does not.
    if (!x || !y) return x == y;
    const TIcXMLNode* vx = x->values().firstNode();
    const TIcXMLNode* vy = y->values().firstNode();
    for (; vx && vy; vx = vx->nextSibling(), vy = vy->nextSibling()) {
      if (vx->nodeName() != vy->nodeName()) return false;
    }
    // The lists are equal only when both end together, so one extra value on either side is a
    // difference.
    return !vx && !vy;
  }

  std::string difference_;
};

}  // namespace detail

// "" when b is what reading a's written text should give, else where and how they first differ.
inline std::string TreeDifference(const TIcXMLDocument& a, const TIcXMLDocument& b) {
  // A new comparer is made for each call, because a comparer keeps its first difference and never
  // clears it.
  return detail::TTreeComparer().Compare(a, b);
}

}  // namespace tessaro::xml::test
