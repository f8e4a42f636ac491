// The indexed validation against a plain transcription of its walks: every lookup walks the
// declaration lists and every ID check walks the ID values, as slow as it is obvious. On
// generated documents (shared IDs, references to missing IDs, repeated declarations, names that
// differ in letter case, ...) both must report the same findings on the same nodes in the same
// order.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "xml/validation/content_model_analyzer.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/dom/element.h"
#include "xml/entities/entity_decl.h"
#include "xml/messages.h"
#include "xml/validation/validation_test_support.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {
namespace {

using M = TXMLMessage;

// One validity finding: the message text and the node it is attached to, compared by value so that
// the two lists can be checked entry by entry.
struct Finding {
  std::string message;
  const TIcXMLNode* node;
  bool operator==(const Finding&) const = default;
};

// The checks, each lookup a walk.
class ReferenceValidator {
 public:
  // Dereferences document.doctype() at once, so the document must have a document type; each
  // generated document does.
  explicit ReferenceValidator(TIcXMLDocument& document)
      : document_(document), doctype_(*document.doctype()) {}

  // Without a root element the only finding is RootNotFound, attached to the document.
  std::vector<Finding> Run() {
    TIcXMLElement* root = document_.documentElement();
    if (!root) {
      Add(std::string(MessageText(M::RootNotFound)), &document_);
      return findings_;
    }
    // IDs are collected over the whole tree before any element is checked, so an IDREF may point
    // to an ID further down the document.
    CheckDocumentType(*root);
    CollectIds(*root);
    CheckElement(*root);
    return findings_;
  }

 private:
  void Add(std::string message, const TIcXMLNode* node) { findings_.push_back({std::move(message), node}); }

  // Document-type findings come first: root name mismatch, repeated element declarations, then
  // entity checks in declaration order.
  void CheckDocumentType(const TIcXMLElement& root) {
    if (doctype_.nodeName() != root.nodeName()) {
      Add(FillMessage(M::RootNameDiffers, {doctype_.nodeName(), root.nodeName()}), &doctype_);
    }
    const TIcNodeList& declarations = doctype_.declarations();
    for (TIcXMLNode* d = declarations.firstNode(); d; d = d->nextSibling()) {
      if (d->nodeType() != NodeType::ElementDecl) continue;
      // For each declaration d, every other declaration of the same name adds a finding on d, so n
      // declarations of one name give n - 1 findings on each: two declarations of b give two
      // findings, one on each.
      bool seen = false;
      for (TIcXMLNode* e = declarations.firstNode(); e; e = e->nextSibling()) {
        if (e->nodeType() != NodeType::ElementDecl || e->nodeName() != d->nodeName()) continue;
        if (!seen) {
          seen = true;
        } else {
          Add(FillMessage(M::ElementDeclaredTwice, {d->nodeName()}), d);
        }
      }
    }
    for (TIcXMLNode* d = declarations.firstNode(); d; d = d->nextSibling()) {
      auto* entity = dynamic_cast<TIcCustomEntityDecl*>(d);
      if (!entity) continue;
      // Each external custom entity in a standalone document adds its own WrongStandalone finding,
      // all attached to the document's standalone attribute node.
      if (!entity->IsInternal() && document_.standalone()) {
        Add(std::string(MessageText(M::WrongStandalone)), document_.getAttributeNode("standalone"));
      }
      auto* general = dynamic_cast<TIcGEntityDecl*>(d);
      // An unparsed general entity whose notation is not declared, such as one with NDATA svg,
      // gets this message built inline.
      if (general && general->IsUnparsed() && !doctype_.getNotation(general->notationName())) {
        Add("[Unparsed entity declaration: \"" + general->nodeName() + "\"]: Notation name \"" +
                general->notationName() + "\" is not declared.",
            general);
      }
    }
  }

  // Attributes sit in the element's child list, which is why the first loop finds them there;
  // values of ID-typed attributes are gathered in preorder, duplicates kept, so CheckValue can
  // count repeats.
  void CollectIds(const TIcXMLElement& element) {
    for (TIcXMLNode* child = element.firstChild(); child; child = child->nextSibling()) {
      if (auto* attribute = dynamic_cast<TIcXMLAttr*>(child)) {
        if (attribute->DeclaredType() == TAttrType::ID) ids_.push_back(attribute->nodeValue());
      }
    }
    for (TIcXMLElement* child = element.firstChildElement(); child; child = child->nextSiblingElement())
      CollectIds(*child);
  }

  // Checks one element, its attributes, then its child elements in preorder, which fixes the order
  // findings are added.
  void CheckElement(TIcXMLElement& element) {
    if (TIcElementDecl* declaration = doctype_.getElementDecl(element.nodeName())) {
      CheckContent(*declaration, element);
    } else {
      Add(FillMessage(M::ElementNotDeclared, {element.nodeName()}), &element);
    }
    // Attributes are checked only when an attribute list is declared for the element; without one,
    // no attribute finding is made for it.
    if (TIcAttListDecl* list = doctype_.getAttListDecl(element.nodeName())) {
      for (TIcXMLNode* d = list->definitions().firstNode(); d; d = d->nextSibling()) {
        auto* definition = static_cast<TIcAttDef*>(d);
        // For each #REQUIRED definition, the element's attributes are scanned for that exact name.
        if (definition->defaultKind() != TDefaultKind::Required) continue;
        bool present = false;
        for (TIcXMLAttr* a = element.firstAttribute(); a; a = static_cast<TIcXMLAttr*>(a->NextSameType()))
          present = present || a->nodeName() == definition->nodeName();
        if (!present)
          Add(FillMessage(M::RequiredMissing, {element.nodeName(), definition->nodeName()}), &element);
      }
      // Every attribute present either matches a definition and has its value checked or is
      // reported as undeclared.
      for (TIcXMLAttr* a = element.firstAttribute(); a; a = static_cast<TIcXMLAttr*>(a->NextSameType())) {
        if (TIcAttDef* definition = list->getAttDef(a->nodeName())) {
          CheckValue(*definition, *a);
        } else {
          Add(FillMessage(M::AttributeNotDeclared, {element.nodeName(), a->nodeName()}), a);
        }
      }
    }
    for (TIcXMLElement* child = element.firstChildElement(); child; child = child->nextSiblingElement())
      CheckElement(*child);
  }

  // A declaration without a content model adds no content finding.
  void CheckContent(const TIcElementDecl& declaration, TIcXMLElement& element) {
    const TIcContentModel* model = declaration.contentModel();
    if (!model) return;
    const std::string& name = element.nodeName();
    switch (model->kind()) {
      // Comments are not counted as content; child elements, CDATA, processing instructions and
      // text are.
      case TContentKind::Empty:
        if (element.hasChildElements() || element.hasCDATA() || element.hasProcessingInstructions() ||
            element.hasText())
          Add(FillMessage(M::EmptyHasContent, {name}), &element);
        break;
      // In mixed content only processing instructions are out of place, and each child element
      // must be named among the model's particles.
      case TContentKind::Mixed:
        if (element.hasProcessingInstructions()) Add(FillMessage(M::MixedImproper, {name}), &element);
        for (TIcXMLElement* c = element.firstChildElement(); c; c = c->nextSiblingElement()) {
          if (!model->particles().getNamedItem(c->nodeName(), NodeType::Any))
            Add(FillMessage(M::NotDeclaredChild, {c->nodeName(), name}), c);
        }
        break;
      // Character content of any kind is reported, and the child sequence is still matched against
      // the model, so one element can collect both findings.
      case TContentKind::Children:
        if (element.hasCDATA() || element.hasProcessingInstructions() || element.hasText())
          Add(FillMessage(M::ChildrenImproper, {name}), &element);
        if (!TContentModelAnalyzer(element).Matches(*model))
          Add(FillMessage(M::ContentMismatch, {name}), &element);
        break;
      case TContentKind::Any:
        break;
    }
  }

  // Linear search over every collected ID value.
  bool IsId(const std::string& value) const {
    for (const std::string& id : ids_)
      if (id == value) return true;
    return false;
  }

  // Only an unparsed general entity counts; a parsed external entity such as ext gives
  // EntityMissing.
  bool IsUnparsedEntity(const std::string& name) const {
    for (TIcXMLNode* d = doctype_.declarations().firstNode(); d; d = d->nextSibling()) {
      auto* general = dynamic_cast<TIcGEntityDecl*>(d);
      if (general && general->nodeName() == name && general->IsUnparsed()) return true;
    }
    return false;
  }

  // Messages added through add are prefixed with the element name, attribute name and value; the
  // rest are added whole.
  void CheckValue(const TIcAttDef& definition, TIcXMLAttr& attribute) {
    TIcXMLNode* element = attribute.parentNode();
    const std::string& value = attribute.nodeValue();
    const std::string prefix =
        FillMessage(M::ValuePrefix, {element->nodeName(), attribute.nodeName(), value});
    const auto add = [&](std::string_view message) { Add(prefix + std::string(message), &attribute); };
    // Each undeclared notation in a NOTATION list is reported on its value node, once for every
    // attribute of that definition that is checked, so a repeated fmt attribute repeats the
    // finding.
    if (definition.attributeType() == TAttrType::NOTATION && definition.values()) {
      for (TIcXMLNode* v = definition.values()->values().firstNode(); v; v = v->nextSibling())
        if (!doctype_.getNotation(v->nodeName()))
          Add(FillMessage(M::NotationNotDeclared, {v->nodeName()}), v);
    }
    if (definition.defaultKind() == TDefaultKind::Fixed && value != definition.defaultValue())
      add(FillMessage(M::FixedMismatch, {definition.defaultValue()}));
    // Filled by IsNames for IDREFS and ENTITIES, then walked token by token.
    std::vector<std::string> tokens;
    switch (definition.attributeType()) {
      case TAttrType::ID: {
        if (!IsName(value)) add(MessageText(M::NotAName));
        // Every occurrence of the value in ids_ after the first adds IdRepeated, so a value held
        // by three ID attributes gives two findings on each of the three.
        bool first = true;
        for (const std::string& id : ids_) {
          if (id != value) continue;
          if (first)
            first = false;
          else
            add(MessageText(M::IdRepeated));
        }
        // Counts the element's ID-typed attributes; each past the first adds a finding on the
        // element, and this repeats for every ID attribute checked, so two ID attributes give two
        // findings.
        bool firstId = true;
        for (TIcXMLAttr* a = static_cast<TIcXMLElement*>(element)->firstAttribute(); a;
             a = static_cast<TIcXMLAttr*>(a->NextSameType())) {
          if (a->DeclaredType() != TAttrType::ID) continue;
          if (firstId)
            firstId = false;
          else
            Add(FillMessage(M::SecondIdAttribute, {element->nodeName()}), element);
        }
        // An ID declared with a default such as #FIXED 'x' is reported on the attribute.
        if (definition.defaultKind() != TDefaultKind::Implied &&
            definition.defaultKind() != TDefaultKind::Required)
          Add(FillMessage(M::IdDefault, {element->nodeName(), attribute.nodeName()}), &attribute);
        break;
      }
      case TAttrType::IDREF:
        if (!IsName(value)) add(MessageText(M::NotAName));
        // The value is looked up among IDs from the whole document, not only those before this
        // attribute.
        if (!IsId(value)) add(MessageText(M::IdrefMissing));
        break;
      // Each token IsNames produced must be an ID; an IDREFS value can therefore add one finding
      // per missing token.
      case TAttrType::IDREFS:
        if (!IsNames(value, &tokens)) add(MessageText(M::IdrefsNotNames));
        for (const std::string& t : tokens)
          if (!IsId(t)) add(MessageText(M::IdrefMissing));
        break;
      // The entity must be an unparsed general entity, found by walking the declarations.
      case TAttrType::ENTITY:
        if (!IsName(value)) add(MessageText(M::NotAName));
        if (!IsUnparsedEntity(value)) add(MessageText(M::EntityMissing));
        break;
      case TAttrType::ENTITIES:
        if (!IsNames(value, &tokens)) add(MessageText(M::EntitiesNotNames));
        for (const std::string& t : tokens)
          if (!IsUnparsedEntity(t)) add(MessageText(M::EntityMissing));
        break;
      case TAttrType::NMTOKEN:
        if (!IsNmtoken(value)) add(MessageText(M::NotAnNmtoken));
        break;
      case TAttrType::NMTOKENS:
        if (!IsNmtokens(value)) add(MessageText(M::NotNmtokens));
        break;
      // A NOTATION value must be one of the listed values, like an enumeration; the
      // declared-notation check above is separate.
      case TAttrType::NOTATION:
      case TAttrType::Enumeration:
        if (!definition.values() || !definition.values()->Contains(value)) add(MessageText(M::NotEnumerated));
        break;
      case TAttrType::CDATA:
        break;
    }
  }

  // Non-const so getAttributeNode can hand back the standalone attribute node.
  TIcXMLDocument& document_;
  const TIcDocumentType& doctype_;
  // ID values in document order, duplicates kept.
  std::vector<std::string> ids_;
  // Findings in the order they were added; Run returns this list.
  std::vector<Finding> findings_;
};

// Documents drawn from small pools of names and values, so that declarations repeat, IDs are
// shared, references miss and names meet their other letter case.
class DocumentGenerator {
 public:
  // A fixed seed gives the same sequence of documents on every run.
  explicit DocumentGenerator(std::uint32_t seed) : random_(seed) {}

  // The document type name differs from the root's in one of four documents, unless the pick
  // happens to match.
  std::string Next() {
    std::string text =
        Pick({"", "<?xml version='1.0' standalone='yes'?>", "<?xml version='1.0' standalone='no'?>"});
    const std::string rootName = Pick(kNames);
    text += "<!DOCTYPE " + (Chance(4) ? Pick(kNames) : rootName) + " [";
    text += "<!NOTATION gif SYSTEM 'g'>";
    // The gif notation is always declared; png half the time, and svg never, so svg references
    // always miss.
    if (Chance(2)) text += "<!NOTATION png SYSTEM 'p'>";
    text += "<!ENTITY pic SYSTEM 'http://example.invalid/p' NDATA gif>";
    if (Chance(3)) text += "<!ENTITY bad SYSTEM 'http://example.invalid/b' NDATA svg>";
    if (Chance(3)) text += "<!ENTITY ext SYSTEM 'http://example.invalid/e'>";
    // Zero to eleven element declarations, drawn from a pool so names repeat and differ only in
    // case.
    for (int i = Below(12); i > 0; --i) {
      text += "<!ELEMENT " + Pick(kNames) + " " +
              Pick({"EMPTY", "ANY", "(#PCDATA)", "(#PCDATA|a|c)*", "(#PCDATA|B|d)*", "(a|b)*", "(a,b?)",
                    "(c*,d)+", "((a|b),c?)*", "(a?)*", "(d|c|b|a)"}) +
              ">";
    }
    // Zero to seven attribute lists, each with one to four definitions; the doubled "id ID
    // #IMPLIED" makes that definition twice as likely and can repeat within one list.
    for (int i = Below(8); i > 0; --i) {
      text += "<!ATTLIST " + Pick(kNames);
      for (int j = 1 + Below(4); j > 0; --j) {
        text += " " + Pick({"id ID #IMPLIED", "id ID #IMPLIED", "Id ID #REQUIRED", "key ID #FIXED 'x'",
                            "ref IDREF #IMPLIED", "refs IDREFS #IMPLIED", "ent ENTITY #IMPLIED",
                            "ents ENTITIES #IMPLIED", "tok NMTOKEN #IMPLIED", "toks NMTOKENS #IMPLIED",
                            "kind (big|small) 'big'", "fmt NOTATION (gif|svg) #IMPLIED",
                            "fix CDATA #FIXED 'f'", "req CDATA #REQUIRED", "note CDATA #IMPLIED"});
      }
      text += ">";
    }
    text += "]>";
    // The root uses rootName, so it matches the document type name unless that was redrawn.
    Element(text, rootName, 0);
    return text;
  }

 private:
  // Upper and lower forms of a and b let names meet their other letter case.
  static inline const std::vector<std::string> kNames = {"a", "b", "c", "d", "A", "B"};

  void Element(std::string& text, const std::string& name, int depth) {
    text += "<" + name;
    std::vector<std::string> used;
    // Zero to four attempts at an attribute; a name SameText pairs with one already written is
    // skipped, so no name appears twice in one tag.
    for (int i = Below(5); i > 0; --i) {
      const std::string attribute = Pick({"id", "id", "Id", "key", "ref", "ref", "refs", "ent", "ents", "tok",
                                          "toks", "kind", "fmt", "fix", "req", "note", "other"});
      bool repeated = false;
      for (const std::string& u : used) repeated = repeated || SameText(u, attribute);
      if (repeated) continue;
      used.push_back(attribute);
      text += " " + attribute + "='" + Value(attribute) + "'";
    }
    // Depth 4 always closes the element empty, which bounds nesting to five levels; earlier levels
    // close empty one time in four.
    if (depth >= 4 || Chance(4)) {
      text += "/>";
      return;
    }
    text += ">";
    // Zero to six children; each is text, a processing instruction, a comment or CDATA with chance
    // one in eight, and an element otherwise, half of the time.
    for (int i = Below(7); i > 0; --i) {
      switch (Below(8)) {
        case 0:
          text += "text";
          break;
        case 1:
          text += "<?pi data?>";
          break;
        case 2:
          text += "<!-- c -->";
          break;
        case 3:
          text += "<![CDATA[x]]>";
          break;
        default:
          Element(text, Pick(kNames), depth + 1);
          break;
      }
    }
    text += "</" + name + ">";
  }

  // Mostly values that fit the attribute's usual type, so IDs meet and references hit or miss.
  std::string Value(const std::string& attribute) {
    // One value in four is drawn from a mixed pool whatever the attribute, giving values that are
    // not names, are empty or name an entity.
    if (Chance(4)) return Pick({"x", "1x", "x y", "pic", "big", "a,b", ""});
    // Repeated x makes shared IDs likely, and 1x is not a name.
    if (SameText(attribute, "id") || attribute == "key") return Pick({"x", "y", "z", "x", "1x"});
    if (attribute == "ref" || attribute == "refs") return Pick({"x", "q", " y  x ", "z q", "9"});
    if (attribute == "ent" || attribute == "ents") return Pick({"pic", "bad", "pic bad", "ext"});
    if (attribute == "kind" || attribute == "fmt") return Pick({"big", "small", "gif", "svg"});
    return Pick({"f", "t", "a b", "-1"});
  }

  // n must be positive; the result lies in 0 to n - 1.
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  // True with chance one in oneIn.
  bool Chance(int oneIn) { return Below(oneIn) == 0; }
  // items must not be empty.
  std::string Pick(const std::vector<std::string>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

  std::mt19937 random_;
};

// For 400 generated documents, the parser's validation and ReferenceValidator must report the same
// messages on the same nodes in the same order.
TEST(ValidationReferenceTest, IndexedChecksReportWhatTheWalksReport) {
  DocumentGenerator generator(20261209);
  std::size_t documentsWithFindings = 0;
  std::size_t sharedIds = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string text = generator.Next();
    TIcXMLParser parser;
    // Validation makes the parser record findings; internet retrieval is off so the external
    // system identifiers are never fetched.
    parser.SetValidateDocument(true);
    parser.SetRetrieveInternetURI(false);
    std::unique_ptr<TIcXMLDocument> document;
    // The parse result is not checked; only an exception fails the test, reporting the document
    // text.
    try {
      test::ParseText(parser, text, document);
    } catch (const std::exception& error) {
      FAIL() << error.what() << " in " << text;
    }
    std::vector<Finding> indexed;
    // Findings from the parser's error list, in the order it recorded them.
    for (std::size_t f = 0; f < parser.Errors().Count(); ++f)
      indexed.push_back({parser.Errors().Items(f).Message(), parser.Errors().Items(f).Node()});
    const std::vector<Finding> walked = ReferenceValidator(*document).Run();
    // The counts are compared first so the loop below never reads past either list; the first
    // difference stops the test with the document text.
    ASSERT_EQ(indexed.size(), walked.size()) << text;
    for (std::size_t f = 0; f < walked.size(); ++f) {
      ASSERT_EQ(indexed[f].message, walked[f].message) << "finding " << f << " of " << text;
      ASSERT_EQ(indexed[f].node, walked[f].node) << "finding " << f << " of " << text;
    }
    if (!walked.empty()) ++documentsWithFindings;
    // Messages carry the value prefix, so a repeated-ID finding is recognized by its ending.
    for (const Finding& f : walked) sharedIds += f.message.ends_with(MessageText(M::IdRepeated)) ? 1 : 0;
  }
  // The pools are meant to give findings in nearly every document, shared IDs among them.
  EXPECT_GT(documentsWithFindings, 300u);
  // Guards the generator itself: without enough shared IDs, the comparison would say little about
  // the ID checks.
  EXPECT_GT(sharedIds, 50u);
}

}  // namespace
}  // namespace tessaro::xml
