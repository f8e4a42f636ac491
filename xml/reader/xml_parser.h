#pragma once
// TIcXMLParser: reads an XML 1.0 document from a file or a stream into a document of the model.
// It is a recursive-descent parser over the lexer's tokens: the prolog (XML declaration,
// comments, processing instructions, the document type declaration, whose internal subset a
// TDTDParser reads), then one root element with its content. The first malformation ends the
// parse with EIcXMLParserError (line and source name); the document keeps what was built
// before it. On request the finished document is then validated, and the findings are
// collected in Errors instead of being raised.
//
// Elements are read in a loop, not by recursion, and their nesting is bounded
// (xml/limits.h), so no input can exhaust the stack.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/entities/bound_parser.h"
#include "xml/input/encoding.h"
#include "xml/reader/entity_text_cache.h"
#include "xml/entities/external_resource.h"
#include "xml/lexer/lex_analyzer.h"
#include "xml/reader/parser_errors_list.h"

namespace tessaro::xml {

class TIcXMLAttr;
class TIcXMLDocument;
class TIcXMLElement;
class TXMLStream;

// What a parse reads: a whole document, or the content of an external parsed entity, which
// becomes the children of a document element named "_root".
enum class TParseMode { Document, ExternalEntity };

// The name of the synthetic document element of the external-entity mode.
inline constexpr std::string_view kEntityRootName = "_root";
// What the Version property reports.
inline constexpr std::string_view kParserVersion = "0.0.0.0";

class TIcXMLParser : public TLexAnalyzer, public TIcBoundParser {
 public:
  TIcXMLParser();
  ~TIcXMLParser() override;

  // --- published properties, with their defaults ---

  // Strict XML declaration (only version, encoding, standalone in that order, standalone "yes"
  // or "no") and end tags that must carry their name. Default false.
  bool StandardXML() const { return FStandardXML; }
  void SetStandardXML(bool on) { FStandardXML = on; }
  // Validate after a successful parse; the parse's result is then Validate's. Default false.
  bool ValidateDocument() const { return FValidateDocument; }
  void SetValidateDocument(bool on) { FValidateDocument = on; }
  // Called when an external resource (DTD, entity) can't be read. Default none.
  const TFileNotFoundEvent& OnFileNotFound() const override { return FOnFileNotFound; }
  void SetOnFileNotFound(TFileNotFoundEvent handler) { FOnFileNotFound = std::move(handler); }
  // The library's version, always "0.0.0.0"; setting it changes nothing.
  std::string Version() const { return std::string(kParserVersion); }
  void SetVersion(const std::string&) {}
  // Read by the writers of the model (indented output). Default true.
  bool FormatedOutput() const override { return FFormatedOutput; }
  void SetFormatedOutput(bool on) { FFormatedOutput = on; }
  // Stored only; no reading or writing consults it. Default n_sup.
  TEncoding DefaultEncoding() const { return FDefaultEncoding; }
  void SetDefaultEncoding(TEncoding encoding) { FDefaultEncoding = encoding; }
  // Whether resources named by internet addresses or public identifiers are fetched. Default
  // true.
  bool RetrieveInternetURI() const override { return FRetrieveInternetURI; }
  void SetRetrieveInternetURI(bool on) { FRetrieveInternetURI = on; }

  // Document (the default) or external entity.
  TParseMode ParseMode() const { return FParseMode; }
  void SetParseMode(TParseMode mode) { FParseMode = mode; }

  // How external resources are reached (resolver address, files and internet ports); the
  // machine's own by default. The files port also opens the files of ParseFile.
  TExternalAccess ExternalAccess() const override { return FExternalAccess; }
  void SetExternalAccess(TExternalAccess access) { FExternalAccess = std::move(access); }

  // The findings of the last Validate (cleared by every parse).
  const TIcErrorsList& Errors() const { return FErrors; }

  // --- reading ---

  // Names the source fileName, opens it for reading and parses it (ParseStream). A file that
  // can't be opened raises EFCreateError ("Error creating file stream for " + fileName).
  bool ParseFile(const std::string& fileName, std::unique_ptr<TIcXMLDocument>& document);
  bool ParseFile(const std::string& fileName, TIcXMLDocument& document);

  // Reads stream into document: a new TIcXMLDocument when document is empty (the caller owns
  // it), else the given one after Clear. The document and this parser are bound to each other
  // (the document's AssignParser), so the value rules report the reader's line; the binding
  // stays after the parse, so the parser must outlive the document's use of it, or the
  // document be given another. Errors name the source set by ParseFile or SetSourceName.
  //
  // Returns true when the document was read and, with ValidateDocument, validated without
  // findings. Malformed input raises EIcXMLParserError, the document keeping the nodes built
  // before the error; an EIcDOMException of the model clears the document (as at the start)
  // and passes on; any other error passes on unchanged.
  bool ParseStream(TXMLStream& stream, std::unique_ptr<TIcXMLDocument>& document);
  bool ParseStream(TXMLStream& stream, TIcXMLDocument& document);

  // The checks of the validation step, findings in Errors (each on the document unless the
  // check names another node); returns whether Errors stayed empty. Never raises for findings:
  // no document ("[XML]: The document is empty."), a version that is empty or not "1.0" once
  // trimmed, no document type; otherwise the document type's and the document element's own
  // Validate (the element's with the document's ID attributes collected for the IDREF checks).
  // Binds the document to this parser.
  bool Validate(TIcXMLDocument* document);

  // --- what the document asks of its parser ---

  // The line and source of the reading in progress: the DTD parser's while it reads the
  // internal subset.
  int ReaderLine() const override;
  std::string ReaderSourceName() const override;
  // A parser of default options in external-entity mode reads text into document; its nesting
  // bound counts the elements this parser has open, so markup from entities can't deepen the
  // tree past the bound either. A text read before in the same parse is copied from that
  // reading instead. The document is bound to this parser afterwards.
  void ParseEntityText(const std::string& text, TIcXMLDocument& document) override;
  void AddValidationError(std::string message, TIcXMLNode* node) override;

  // --- the lexer's virtuals ---

  // The document scanner. Final, as the matching forms below: the grammar's calls on the hot
  // path are then direct, not virtual.
  void NextToken() final { ScanDocumentToken(); }
  // The document's forms: any end of input raises "Unexpected end of file.", any other
  // mismatch "Illegal occurence of "%s""; no parameter entity is expanded in a document.
  void Match(int code) final { MatchInDocument(code); }
  void MatchText(std::string_view text) final;
  void MatchEither(int code1, int code2) final;
  // The build callbacks; they create the model in the target document.
  void Produce(int kind, std::string_view text) final;
  void ProducePair(int kind, std::string_view name, std::string_view value) final;

 protected:
  std::optional<std::string> ResolveParameterEntity(std::string_view name) override;

 private:
  // Start-tag names of the open elements (views into the symbol table of the parse).
  using TOpenElements = std::vector<std::string_view>;

  // ParseStream's work once the document is chosen and cleared.
  bool Read(TXMLStream& stream, TIcXMLDocument& document);
  void ParseDocument();
  void ParseExternalEntity();
  // Prolog pieces.
  void ParseXMLDecl();
  void ParseMisc(bool afterRoot = false);
  void ParseDoctypeDecl();
  void ParseInternalSubset();
  // Elements and content, without recursion.
  void ParseStartTag(TOpenElements& open);
  void ParseEndTag(TOpenElements& open);
  // Reads one piece of content (comment, PI, CDATA section, text, element start); false,
  // consuming nothing, at any other token.
  bool ParseContentItem(TOpenElements& open);

  // Sets an attribute of the element whose start tag is being read, as setAttributeMarkup
  // does, through an index of the tag's names, so a tag with many attributes costs no more
  // than linear time.
  void SetTagAttribute(TIcXMLElement& element, std::string_view name, std::string_view value);

  TIcXMLDocument& Document() const;
  void ProduceOther(int kind, std::string_view text, TIcXMLDocument& document, TIcXMLElement* open);

  bool FStandardXML = false;
  bool FValidateDocument = false;
  TFileNotFoundEvent FOnFileNotFound;
  bool FFormatedOutput = true;
  TEncoding FDefaultEncoding = kDefaultEncoding;
  bool FRetrieveInternetURI = true;
  TParseMode FParseMode = TParseMode::Document;
  TExternalAccess FExternalAccess;
  TIcErrorsList FErrors;

  // The analyzer reading now: this one, or the DTD parser during the internal subset.
  const TLexAnalyzer* FReader = this;
  // Elements open in the parse that asked for this one (an entity's markup), counted against
  // the nesting bound.
  int FOuterDepth = 0;
  // Elements open in the parse in progress.
  const TOpenElements* FOpen = nullptr;
  // The element being filled: the innermost element of the node stack, known here so that no
  // callback has to look it up and test its class. None outside the root.
  TIcXMLElement* FOpenElement = nullptr;
  // The element whose start tag is being read and its attributes; for a tag with many, also by
  // ASCII-lower-cased name.
  TIcXMLElement* FTagElement = nullptr;
  std::vector<TIcXMLAttr*> FTagAttributeList;
  std::unordered_map<std::string, TIcXMLAttr*> FTagAttributes;
  // Entity texts read in this parse (cleared when it ends).
  TEntityTextCache FEntityTexts;
};

}  // namespace tessaro::xml
