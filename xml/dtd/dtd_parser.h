#pragma once
// TDTDParser: reads the markup declarations of a document type definition, from the internal
// subset of a document's type declaration or from an external subset in a stream of its own,
// and adds them to the document's TIcDocumentType. Content models are read by a
// TContentModelParser. A parameter-entity reference between declarations, or where a
// declaration expects a token, is replaced by the entity's text. References written in that
// text are expanded with it by the value rules (within the expansion limits); a "%" reference
// that only appears in the expanded text is refused (TXMLMessage::NestedParameterEntity).
//
// Rules where one name is declared more than once: the first entity declaration of a name
// (general or parameter) binds and later ones are read and dropped; attribute-list
// declarations for one element add to one list, where the first definition of an attribute
// binds; element declarations are all kept.
//
// Every malformation raises EIcXMLParserError with the line and source name; declarations
// completed before it stay in the document type. A repeated name in a mixed content model
// raises EIcDOMException code 14.

#include <optional>
#include <string>
#include <string_view>

#include "xml/lexer/lex_analyzer.h"

namespace tessaro::xml {

class TIcDocumentType;
class TIcXMLDocument;
class TXMLStream;

class TDTDParser : public TLexAnalyzer {
 public:
  TDTDParser();
  ~TDTDParser() override;

  // Reads declarations from the position in state (its current token is the first token of
  // the subset, after "["): an optional text declaration, then comments, processing
  // instructions, declarations and parameter-entity references, up to the first token that
  // starts none of these (normally "]"), which stays current. The analyzer state borrowed
  // from the caller is written back into state when this returns and when it raises, so the
  // caller continues with RestoreState(state). A conditional section ("<![") ends the loop as
  // any other token does. Requires document.doctype() (a TIcDocumentType); raises
  // std::logic_error without one.
  void ParseInternalSubset(TAnalyzerState& state, TIcXMLDocument& document);

  // Reads a whole external subset from stream (from its current position) with a lexer of its
  // own, which is torn down in every case; sourceName names the subset in errors. The reading
  // stops without error at the first token that starts no declaration (a conditional section
  // among them); the rest of the stream is ignored. Requires document.doctype(), as above.
  void ParseExternalSubset(TXMLStream& stream, TIcXMLDocument& document, std::string sourceName = {});

  // The DTD scanner.
  void NextToken() override;

 protected:
  void Produce(int kind, std::string_view text) override;
  void ProducePair(int kind, std::string_view name, std::string_view value) override;
  // Through the target document's entity declarations (TIcPEntityReference).
  std::optional<std::string> ResolveParameterEntity(std::string_view name) override;
  bool IsExternalParameterEntity(std::string_view name) override;

 private:
  TIcDocumentType& DocumentType() const;
  void BindDocument(TIcXMLDocument& document);

  void ParseDeclarations();
  void ParseElementDecl();
  void ParseAttListDecl();
  void ParseAttDef();
  void ParseAttType();
  void ParseDefaultDecl();
  void ParseEntityDecl();
  void ParseNotationDecl();

  TIcDocumentType* FDocumentType = nullptr;
};

}  // namespace tessaro::xml
