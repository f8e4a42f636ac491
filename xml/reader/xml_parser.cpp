// TIcXMLParser: the life of a parse, the validation step, the build callbacks and what the
// document asks of its parser. The grammar is in xml_parser_grammar.cpp.

#include "xml/reader/xml_parser.h"

#include <cassert>
#include <stdexcept>
#include <utility>

#include "common/ascii_case.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/dom/dom_exception.h"
#include "xml/dom/element.h"
#include "xml/input/file_stream.h"
#include "xml/parser_error.h"
#include "xml/dom/pi.h"
#include "xml/entities/reference.h"
#include "xml/input/xml_strings.h"
#include "xml/messages.h"

namespace tessaro::xml {

TIcXMLParser::TIcXMLParser() = default;

TIcXMLParser::~TIcXMLParser() = default;

// --- reading ---

bool TIcXMLParser::ParseFile(const std::string& fileName, std::unique_ptr<TIcXMLDocument>& document) {
  SetSourceName(fileName);
  platform::Files& files =
      FExternalAccess.Files != nullptr ? *FExternalAccess.Files : platform::SystemFiles();
  TXMLFileStream stream(fileName, TXMLFileMode::Read, files);
  return ParseStream(stream, document);
}

bool TIcXMLParser::ParseFile(const std::string& fileName, TIcXMLDocument& document) {
  SetSourceName(fileName);
  platform::Files& files =
      FExternalAccess.Files != nullptr ? *FExternalAccess.Files : platform::SystemFiles();
  TXMLFileStream stream(fileName, TXMLFileMode::Read, files);
  return ParseStream(stream, document);
}

bool TIcXMLParser::ParseStream(TXMLStream& stream, std::unique_ptr<TIcXMLDocument>& document) {
  if (document) {
    document->Clear();
  } else {
    document = std::make_unique<TIcXMLDocument>();
  }
  return Read(stream, *document);
}

bool TIcXMLParser::ParseStream(TXMLStream& stream, TIcXMLDocument& document) {
  document.Clear();
  return Read(stream, document);
}

bool TIcXMLParser::Read(TXMLStream& stream, TIcXMLDocument& document) {
  SetTargetDocument(&document);
  document.AssignParser(this);
  FErrors.Clear();
  FEntityTexts.Clear();
  // Whatever happens, the lexer's state goes, and nothing keeps pointing into it.
  const auto endParse = [this] {
    TearDown();
    FOpen = nullptr;
    FReader = this;
    FOpenElement = nullptr;
    FTagElement = nullptr;
    FTagAttributeList.clear();
    FTagAttributes.clear();
    FEntityTexts.Clear();
  };
  try {
    Initialise();
    LoadStream(stream);
    // An entity's text is not a file: a mark in it was already taken off when it was read.
    if (FParseMode == TParseMode::Document) SkipByteOrderMark();
    SetRootStarted(false);
    SetTextMode(false);
    if (FParseMode == TParseMode::Document) {
      ParseDocument();
    } else {
      ParseExternalEntity();
    }
  } catch (const EIcXMLParserError& error) {
    endParse();
    throw EIcXMLParserError(error.Message(), error.Line(), error.FileName());
  } catch (const EIcDOMException& error) {
    endParse();
    // A model that refused a node may be half-built in ways the caller can't see; start again.
    document.Clear();
    throw EIcDOMException(error.Code(), error.Message());
  } catch (...) {
    endParse();
    throw;
  }
  endParse();
  return !FValidateDocument || Validate(&document);
}

// --- validation ---

bool TIcXMLParser::Validate(TIcXMLDocument* document) {
  // The findings are those of this validation only, also when there is no document.
  FErrors.Clear();
  if (document == nullptr) {
    FErrors.Add(std::string(MessageText(TXMLMessage::DocumentEmpty)), nullptr);
    return false;
  }
  document->AssignParser(this);
  // Trimmed as the XML declaration's check trims it, so a document the parse accepted is not
  // refused here for the blanks around its version.
  const std::string version = Trim(document->version());
  if (version.empty()) {
    FErrors.Add(std::string(MessageText(TXMLMessage::NoVersion)), document);
    return false;
  }
  if (version != "1.0") {
    FErrors.Add(FormatMessage(TXMLMessage::UnsupportedVersion, version), document);
    return false;
  }
  TIcXMLNode* doctype = document->doctypeNode();
  if (doctype == nullptr) {
    FErrors.Add(std::string(MessageText(TXMLMessage::NoDocumentType)), document);
    return false;
  }
  doctype->Validate();
  if (TIcXMLElement* root = document->documentElement()) {
    // The ID attributes are held by the document only while its elements are checked.
    struct TIDList {
      TIcXMLDocument& document;
      ~TIDList() { document.SetIDAttributes(nullptr); }
    } idList{*document};
    document->SetIDAttributes(root->CollectAttributesOfType(TAttrType::ID));
    root->Validate();
  }
  return FErrors.Empty();
}

// --- what the document asks of its parser ---

int TIcXMLParser::ReaderLine() const { return FReader->Line(); }

std::string TIcXMLParser::ReaderSourceName() const { return FReader->SourceName(); }

void TIcXMLParser::ParseEntityText(const std::string& text, TIcXMLDocument& document) {
  const int outerDepth = FOuterDepth + (FOpen != nullptr ? static_cast<int>(FOpen->size()) : 0);
  // The entity parser goes at the end of this call; the document must not keep pointing at it.
  struct TRebind {
    TIcXMLDocument& document;
    TIcBoundParser* parser;
    ~TRebind() { document.AssignParser(parser); }
  } rebind{document, this};
  if (FEntityTexts.CopyTo(text, outerDepth, document)) return;
  TIcXMLParser entityParser;
  entityParser.SetParseMode(TParseMode::ExternalEntity);
  entityParser.FOuterDepth = outerDepth;
  TXMLStringStream stream(text);
  entityParser.ParseStream(stream, document);
  FEntityTexts.Keep(text, document);
}

void TIcXMLParser::AddValidationError(std::string message, TIcXMLNode* node) {
  FErrors.Add(std::move(message), node);
}

// --- the lexer's virtuals ---

void TIcXMLParser::MatchText(std::string_view text) { MatchTextInDocument(text); }

void TIcXMLParser::MatchEither(int code1, int code2) { MatchEitherInDocument(code1, code2); }

std::optional<std::string> TIcXMLParser::ResolveParameterEntity(std::string_view name) {
  return xml::ResolveParameterEntity(TargetDocument(), name);
}

// --- build callbacks ---

TIcXMLDocument& TIcXMLParser::Document() const {
  if (TargetDocument() == nullptr || Stack() == nullptr)
    throw std::logic_error("TIcXMLParser: a build callback outside a parse");
  return *TargetDocument();
}

void TIcXMLParser::Produce(int kind, std::string_view text) {
  TIcXMLDocument& document = Document();
  TIcXMLElement* const open = FOpenElement;
  switch (kind) {
    case kProduceElementStart: {
      // The lexer gives element names only from Name tokens.
      assert(IsName(text));
      auto element = std::make_unique<TIcXMLElement>(TIcXMLElement::TScannedName{}, text, &document);
      TIcXMLElement* added = open != nullptr ? open->appendChild(std::move(element))
                                             : document.setDocumentElement(std::move(element));
      Stack()->Push(added);
      FOpenElement = added;
      FTagElement = added;
      FTagAttributeList.clear();
      if (!FTagAttributes.empty()) FTagAttributes.clear();
      break;
    }
    case kProduceElementEnd:
      Stack()->Pop();
      // Every element this parser creates goes into the open element or, as the document
      // element, into the document; the parent of the closed one is therefore the element open
      // again, or none.
      if (open != nullptr) {
        TIcXMLNode* parent = open->parentNode();
        FOpenElement =
            parent != nullptr && parent != &document ? static_cast<TIcXMLElement*>(parent) : nullptr;
      }
      break;
    case kProduceCharData:
      // White space between elements makes no node; text outside the root is dropped.
      if (open != nullptr && !IsBlankText(text))
        open->appendText(std::make_unique<TIcXMLText>(TIcXMLText::TScannedText{}, text, &document));
      break;
    default:
      ProduceOther(kind, text, document, open);
      break;
  }
}

// The rare kinds, apart so that the frequent ones run in a smaller frame.
void TIcXMLParser::ProduceOther(int kind, std::string_view text, TIcXMLDocument& document,
                                TIcXMLElement* open) {
  switch (kind) {
    case kProduceCDataSection:
      if (open != nullptr) open->appendCData(std::make_unique<TIcXMLCData>(std::string(text), &document));
      break;
    case kProduceComment: {
      auto comment = std::make_unique<TIcXMLComment>(std::string(text), &document);
      if (open != nullptr) {
        open->appendComment(std::move(comment));
      } else {
        document.appendComment(std::move(comment));
      }
      break;
    }
    case kProduceDocumentType: {
      if (text.empty()) {
        Stack()->Pop();
        break;
      }
      TIcDocumentType* doctype = document.doctype();
      if (doctype != nullptr) {
        doctype->SetNodeName(std::string(text));
      } else {
        doctype = document.setDoctype(std::make_unique<TIcDocumentType>(std::string(text), &document));
      }
      Stack()->Push(doctype);
      break;
    }
    case kProduceSystemLiteral:
      if (auto* node = dynamic_cast<TIcExternalNode*>(Stack()->Top())) {
        node->SetSystemId(std::string(text));
        // For the document type this reads the external subset now, before the internal one.
        node->LoadExternal();
      }
      break;
    case kProducePublicLiteral:
      if (auto* node = dynamic_cast<TIcExternalNode*>(Stack()->Top())) node->SetPublicId(std::string(text));
      break;
    default:
      break;
  }
}

void TIcXMLParser::SetTagAttribute(TIcXMLElement& element, std::string_view name, std::string_view value) {
  if (&element != FTagElement) {
    element.setAttributeMarkup(std::string(name), std::string(value));
    return;
  }
  // Names match as getAttributeNode matches them: ASCII letters folded. A few are compared in
  // turn; past that they are indexed, once.
  constexpr std::size_t kComparedInTurn = 16;
  const auto key = [](std::string_view text) { return AsciiLowerCase(text); };
  TIcXMLAttr* found = nullptr;
  if (FTagAttributeList.size() < kComparedInTurn) {
    for (TIcXMLAttr* attribute : FTagAttributeList) {
      if (SameText(attribute->nodeName(), name)) {
        found = attribute;
        break;
      }
    }
  } else {
    if (FTagAttributes.empty()) {
      for (TIcXMLAttr* attribute : FTagAttributeList)
        FTagAttributes.emplace(key(attribute->nodeName()), attribute);
    }
    const auto entry = FTagAttributes.find(key(name));
    if (entry != FTagAttributes.end()) found = entry->second;
  }
  if (found != nullptr) {
    found->SetValue(std::string(value), TValueForm::Markup);
    return;
  }
  // The lexer gives attribute names only from Name tokens.
  assert(IsName(name));
  auto attribute =
      std::make_unique<TIcXMLAttr>(TIcXMLAttr::TScannedName{}, name, element.ownerDocument(), value);
  TIcXMLAttr* added = element.childNodes().setNamedItem(std::move(attribute));
  FTagAttributeList.push_back(added);
  if (!FTagAttributes.empty()) FTagAttributes.emplace(key(name), added);
}

void TIcXMLParser::ProducePair(int kind, std::string_view name, std::string_view value) {
  TIcXMLDocument& document = Document();
  TIcXMLElement* const open = FOpenElement;
  switch (kind) {
    case kProduceAttribute:
      if (open != nullptr) {
        // A repeated name replaces the earlier value.
        SetTagAttribute(*open, name, value);
      } else if (SameText(name, "encoding")) {
        document.setEncoding(std::string(value));
      } else {
        document.setAttributeMarkup(std::string(name), std::string(value));
      }
      break;
    case kProduceProcessingInstruction: {
      auto instruction = std::make_unique<TIcXMLPi>(std::string(name), &document, std::string(value));
      if (open != nullptr) {
        open->appendProcessingInstruction(std::move(instruction));
      } else {
        document.appendProcessingInstruction(std::move(instruction));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace tessaro::xml
