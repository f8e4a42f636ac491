#pragma once
// Stand-ins for the pieces the value rules and references reach through interfaces: the parser
// bound to a document (line, options, entity parsing, findings) and a document type holding
// entity declarations and declared attribute types.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "xml/entities/bound_parser.h"
#include "xml/dom/declaration_lookup.h"
#include "xml/dom/document.h"
#include "xml/entities/entity_decl.h"
#include "xml/dom/node_list.h"
#include "xml/parser_error.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml::test {

// Internet resources by address; every request is recorded.
class TFakeFetcher final : public platform::UrlFetcher {
 public:
  using platform::UrlFetcher::Fetch;
  std::map<std::string, std::string> resources;
  std::vector<std::string> requested;
  std::size_t lastMaxBytes = 0;
  std::chrono::milliseconds lastMaxDuration{0};
  // Run by each fetch, to let time pass on a test's clock.
  std::function<void()> onFetch;

  bool Fetch(const std::string& url, std::size_t maxBytes, std::chrono::milliseconds maxDuration,
             std::string& bytes) override {
    requested.push_back(url);
    lastMaxBytes = maxBytes;
    lastMaxDuration = maxDuration;
    if (onFetch) onFetch();
    const auto found = resources.find(url);
    bytes = found == resources.end() ? std::string() : found->second;
    return found != resources.end();
  }
};

class TFakeParser final : public TIcBoundParser {
 public:
  int line = 7;
  std::string source = "book.xml";
  bool retrieve = true;
  TFileNotFoundEvent onFileNotFound;
  TExternalAccess access;
  // What ParseEntityText does; by default it fails as a parse of markup it can't read would.
  std::function<void(const std::string&, TIcXMLDocument&)> parseEntity;
  std::vector<std::string> parsedTexts;
  std::vector<std::pair<std::string, TIcXMLNode*>> findings;

  int ReaderLine() const override { return line; }
  std::string ReaderSourceName() const override { return source; }
  bool RetrieveInternetURI() const override { return retrieve; }
  const TFileNotFoundEvent& OnFileNotFound() const override { return onFileNotFound; }
  TExternalAccess ExternalAccess() const override { return access; }
  void ParseEntityText(const std::string& text, TIcXMLDocument& document) override {
    parsedTexts.push_back(text);
    if (!parseEntity) throw EIcXMLParserError("no entity parser in this test", 1, "entity");
    parseEntity(text, document);
  }
  void AddValidationError(std::string message, TIcXMLNode* node) override {
    findings.emplace_back(std::move(message), node);
  }
};

// A document type whose declaration list holds entity declarations; attribute types and
// notations are given as plain tables.
class TFakeDocumentType final : public TIcExternalNode, public TIcDeclarationLookup {
 public:
  struct TAttributeType {
    std::string element;
    std::string attribute;
    TAttrType type;
  };

  TFakeDocumentType(const std::string& name, TIcXMLDocument* document)
      : TIcExternalNode(name, document, NodeType::DocumentType), FDeclarations(document, this) {}

  std::vector<TAttributeType> attributeTypes;
  std::vector<std::string> notations;

  void LoadExternal() override {}
  TIcCustomEntityDecl* getEntityDecl(std::string_view name) const override {
    return FindEntityDecl(FDeclarations, name);
  }
  std::optional<TAttrType> DeclaredAttributeType(std::string_view element,
                                                 std::string_view attribute) const override {
    for (const TAttributeType& entry : attributeTypes) {
      if (SameText(entry.element, element) && SameText(entry.attribute, attribute)) return entry.type;
    }
    return std::nullopt;
  }
  bool HasNotation(std::string_view name) const override {
    for (const std::string& notation : notations) {
      if (notation == name) return true;
    }
    return false;
  }

  TIcNodeList& declarations() { return FDeclarations; }

  // Declared as the DTD parser does it: added first, then its literal value is set, so the
  // value sees its own declaration. Returns the declaration kept (the first one of the name).
  template <class Decl = TIcGEntityDecl>
  Decl* Declare(const std::string& name, const std::string& value) {
    std::unique_ptr<TIcCustomEntityDecl> declaration = std::make_unique<Decl>(name, ownerDocument());
    auto* raw = static_cast<Decl*>(declaration.get());
    if (!AddEntityDecl(FDeclarations, declaration)) return nullptr;
    raw->SetValue(value);
    return raw;
  }
  TIcGEntityDecl* DeclareExternal(const std::string& name, const std::string& systemId) {
    std::unique_ptr<TIcCustomEntityDecl> declaration =
        std::make_unique<TIcGEntityDecl>(name, ownerDocument());
    auto* raw = static_cast<TIcGEntityDecl*>(declaration.get());
    raw->SetInternal(false);
    raw->SetSystemId(systemId);
    AddEntityDecl(FDeclarations, declaration);
    return raw;
  }
  TIcGEntityDecl* DeclareUnparsed(const std::string& name, const std::string& notation) {
    TIcGEntityDecl* raw = DeclareExternal(name, name + ".gif");
    raw->SetUnparsed(true);
    raw->SetNotationName(notation);
    return raw;
  }

 private:
  TIcNodeList FDeclarations;
};

// A document bound to a fake parser, with a fake document type and a root element "root".
struct TReaderFixture {
  TFakeParser parser;
  TIcXMLDocument document;
  TFakeDocumentType* doctype;
  TIcXMLElement* root;

  TReaderFixture() {
    document.AssignParser(&parser);
    doctype = document.setDoctype(std::make_unique<TFakeDocumentType>("root", &document));
    root = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  }
};

// The operation raises EIcXMLParserError with exactly that message, line and source name.
template <class Operation>
::testing::AssertionResult RaisesParserError(Operation&& operation, const std::string& message, int line = 0,
                                             const std::string& fileName = {}) {
  try {
    operation();
  } catch (const EIcXMLParserError& error) {
    if (error.Message() == message && error.Line() == line && error.FileName() == fileName) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "raised \"" << error.Message() << "\" at line " << error.Line()
                                         << " of \"" << error.FileName() << "\"";
  }
  return ::testing::AssertionFailure() << "raised nothing, expected \"" << message << "\"";
}

}  // namespace tessaro::xml::test
