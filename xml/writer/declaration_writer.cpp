// The writers of the document type and its declarations.

#include <string>

#include "xml/dtd/att_def.h"
#include "xml/dtd/att_list_decl.h"
#include "xml/dtd/content_model.h"
#include "xml/dtd/document_type.h"
#include "xml/dtd/element_decl.h"
#include "xml/entities/entity_decl.h"
#include "xml/dtd/enumeration.h"
#include "xml/input/file_stream.h"
#include "xml/dtd/notation.h"
#include "xml/writer/write_format.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// The sign written after a particle or group with that occurrence code.
std::string_view OccurrenceSign(TNodeType occurrence) {
  // Any code other than these three yields an empty sign.
  switch (occurrence) {
    case Occurrence::Optional:
      return "?";
    case Occurrence::OneOrMore:
      return "+";
    case Occurrence::ZeroOrMore:
      return "*";
    default:
      return "";
  }
}

// Each keyword carries its own leading space, so the caller appends it right after the attribute
// name; an enumeration yields nothing because its parenthesised value list, written next by
// TIcEnumeration, stands in the keyword's place.
std::string_view AttributeTypeKeyword(TAttrType type) {
  switch (type) {
    case TAttrType::ID:
      return " ID";
    case TAttrType::IDREF:
      return " IDREF";
    case TAttrType::IDREFS:
      return " IDREFS";
    case TAttrType::ENTITY:
      return " ENTITY";
    case TAttrType::ENTITIES:
      return " ENTITIES";
    case TAttrType::NMTOKEN:
      return " NMTOKEN";
    case TAttrType::NMTOKENS:
      return " NMTOKENS";
    case TAttrType::NOTATION:
      return " NOTATION";
    case TAttrType::CDATA:
      return " CDATA";
    case TAttrType::Enumeration:
      return "";
  }
  // Reached only for a value outside the listed enumerators.
  return "";
}

}  // namespace

// The indent argument is ignored; every declaration in the subset is written at indent 3.
void TIcDocumentType::WriteToStream(TXMLStream& stream, int /*indent*/) {
  stream.WriteString("<!DOCTYPE " + nodeName());
  // With neither identifier the stored declarations are written as the internal subset; with
  // either identifier the subset is written as an empty "[]" and the stored declarations are not
  // written.
  if (publicId().empty() && systemId().empty()) {
    stream.WriteString(" [");
    // The break after "[" comes only when there is a declaration, so an empty subset gives
    // "<!DOCTYPE name [" followed at once by "]>".
    if (declarations().firstNode()) stream.WriteString(kLineBreak);
    for (TIcXMLNode* node = declarations().firstNode(); node; node = node->nextSibling()) {
      node->WriteToStream(stream, 3);
    }
    stream.WriteString("]>");
    stream.WriteString(kLineBreak);
    return;
  }
  std::string text;
  if (!publicId().empty()) {
    // A public identifier is always followed by a system literal, even an empty one: public "-//A"
    // with an empty system identifier gives PUBLIC "-//A" "".
    text = " PUBLIC " + QuotedLiteral(publicId()) + " " + QuotedLiteral(systemId());
  } else {
    text = " SYSTEM " + QuotedLiteral(systemId());
  }
  text += " []>";
  text += kLineBreak;
  stream.WriteString(text);
}

void TIcElementDecl::WriteToStream(TXMLStream& stream, int indent) {
  stream.WriteString(IndentText(indent) + "<!ELEMENT " + nodeName() + " ");
  // Without a content model the element is declared ANY.
  if (contentModel()) {
    contentModel()->WriteToStream(stream, indent);
  } else {
    stream.WriteString(" ANY");
  }
  stream.WriteString(">");
  stream.WriteString(kLineBreak);
}

void TIcContentModel::WriteToStream(TXMLStream& stream, int indent) {
  // A leaf is a single name; its occurrence sign is written by the enclosing group's loop below,
  // not here.
  if (IsLeaf()) {
    stream.WriteString(nodeName());
    return;
  }
  switch (kind()) {
    case TContentKind::Empty:
      stream.WriteString(" EMPTY");
      return;
    case TContentKind::Any:
      stream.WriteString(" ANY");
      return;
    // The names follow "|" and their own occurrence signs are not written; with at least one name
    // the group must end in "*", as "(#PCDATA|a|b)*", otherwise it is "(#PCDATA)".
    case TContentKind::Mixed: {
      stream.WriteString("(#PCDATA");
      bool any = false;
      for (TIcXMLNode* particle = particles().firstNode(); particle; particle = particle->nextSibling()) {
        stream.WriteString("|");
        particle->WriteToStream(stream, indent);
        any = true;
      }
      stream.WriteString(any ? ")*" : ")");
      return;
    }
    case TContentKind::Children:
      break;
  }
  // The particles are joined by the group's separator character and the group's own sign follows,
  // e.g. "(a,b?)+".
  stream.WriteString("(");
  for (TIcXMLNode* node = particles().firstNode(); node; node = node->nextSibling()) {
    if (node != particles().firstNode()) stream.WriteString(std::string(1, separator()));
    node->WriteToStream(stream, indent);
    // A group writes its own sign; a name is followed by its sign here.
    if (const auto* particle = dynamic_cast<const TIcContentModel*>(node); particle && particle->IsLeaf()) {
      stream.WriteString(OccurrenceSign(particle->occurrence()));
    }
  }
  stream.WriteString(")");
  stream.WriteString(OccurrenceSign(occurrence()));
}

void TIcAttListDecl::WriteToStream(TXMLStream& stream, int indent) {
  stream.WriteString(IndentText(indent) + "<!ATTLIST " + nodeName());
  for (TIcXMLNode* node = definitions().firstNode(); node; node = node->nextSibling()) {
    node->WriteToStream(stream, indent);
  }
  stream.WriteString(">");
  stream.WriteString(kLineBreak);
}

void TIcAttDef::WriteToStream(TXMLStream& stream, int indent) {
  // Each definition starts a new line indented 10 beyond the declaration, so indent 3 gives CR LF
  // and 13 spaces before the name.
  stream.WriteString(BreakText(indent + 10) + nodeName());
  stream.WriteString(AttributeTypeKeyword(attributeType()));
  // The value list is written only for NOTATION and enumerated types; after the NOTATION keyword
  // it gives " NOTATION (a |b )".
  if ((attributeType() == TAttrType::NOTATION || attributeType() == TAttrType::Enumeration) && values()) {
    values()->WriteToStream(stream, indent);
  }
  switch (defaultKind()) {
    case TDefaultKind::Required:
      stream.WriteString(" #REQUIRED");
      break;
    case TDefaultKind::Implied:
      stream.WriteString(" #IMPLIED");
      break;
    case TDefaultKind::Fixed:
      // QuotedLiteral puts a default that holds a double quote between apostrophes.
      stream.WriteString(" #FIXED " + QuotedLiteral(defaultValue()));
      break;
    case TDefaultKind::Default:
      stream.WriteString(" " + QuotedLiteral(defaultValue()));
      break;
  }
}

// Each name is followed by a space and then "|", or ")" after the last, so names a and b give " (a
// |b )".
void TIcEnumeration::WriteToStream(TXMLStream& stream, int /*indent*/) {
  std::string text = " (";
  for (const TIcXMLNode* value = values().firstNode(); value; value = value->nextSibling()) {
    text += value->nodeName();
    text += ' ';
    text += value->nextSibling() ? '|' : ')';
  }
  stream.WriteString(text);
}

void TIcNotation::WriteToStream(TXMLStream& stream, int indent) {
  std::string text = IndentText(indent) + "<!NOTATION " + nodeName();
  // A public notation may leave out its system literal; it is written only when not empty.
  if (!publicId().empty()) {
    text += BreakText(indent + 10) + "PUBLIC " + QuotedLiteral(publicId());
    if (!systemId().empty()) text += " " + QuotedLiteral(systemId());
  } else {
    // A notation always has an identifier, if only an empty system literal.
    text += BreakText(indent + 10) + "SYSTEM " + QuotedLiteral(systemId());
  }
  text += ">";
  text += kLineBreak;
  stream.WriteString(text);
}

void TIcCustomEntityDecl::WriteToStream(TXMLStream& stream, int indent) {
  std::string text = IndentText(indent) + "<!ENTITY ";
  // A parameter entity is told apart by the "% " before its name.
  if (dynamic_cast<const TIcPEntityDecl*>(this)) text += "% ";
  text += nodeName();
  text += ' ';
  const auto* general = dynamic_cast<const TIcGEntityDecl*>(this);
  // An unparsed entity is external even when its system literal is empty.
  if (!publicId().empty() || !systemId().empty() || (general && general->IsUnparsed())) {
    if (!publicId().empty()) {
      text += " PUBLIC " + QuotedLiteral(publicId()) + " " + QuotedLiteral(systemId());
    } else {
      text += " SYSTEM " + QuotedLiteral(systemId());
    }
    if (general && general->IsUnparsed()) {
      // The notation name goes on a new line indented 10 beyond the declaration.
      text += BreakText(indent + 10) + "NDATA " + general->notationName();
    }
  } else {
    // Double quotes are always safe here, because EscapeEntityValue turns every double quote into
    // a character reference.
    text += Quoted(EscapeEntityValue(nodeValue()));
  }
  text += ">";
  text += kLineBreak;
  stream.WriteString(text);
}

}  // namespace tessaro::xml
