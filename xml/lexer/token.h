#pragma once
// Tokens of the XML lexer: the codes it hands to the parsers, the record of one token, and the
// kinds of the build callbacks through which the parsers create the document model.

#include <cstdint>
#include <string_view>

namespace tessaro::xml {

// A position in the symbol table: bucket in the low 8 bits, position within the bucket above.
using THandle = std::int64_t;
inline constexpr THandle kNoHandle = -1;

// Token codes. Codes below 256 are single characters and carry the byte value
// (for example '%' 37, '(' 40, '=' 61, '[' 91, '|' 124).
enum TTokenCode : int {
  kTokCommentStart = 256,   // "<!--"
  kTokPIStart = 257,        // "<?"
  kTokCDataStart = 258,     // "<![CDATA["
  kTokXMLDeclStart = 259,   // "<?xml"
  kTokDoctype = 260,        // "<!DOCTYPE"
  kTokStartTagOpen = 261,   // "<"
  kTokTagClose = 262,       // ">"
  kTokEmptyTagClose = 263,  // "/>"
  kTokEndTagOpen = 264,     // "</"
  kTokElementDecl = 265,    // "<!ELEMENT"
  kTokAttlistDecl = 266,    // "<!ATTLIST"
  kTokCondSectStart = 267,  // "<!["
  kTokEntityDecl = 268,     // "<!ENTITY"
  kTokCommentEnd = 269,     // "-->"
  kTokPIEnd = 270,          // "?>"
  kTokCDataEnd = 271,       // "]]>"
  kTokPCDATA = 272,         // "#PCDATA"
  kTokREQUIRED = 273,       // "#REQUIRED"
  kTokIMPLIED = 274,        // "#IMPLIED"
  kTokFIXED = 275,          // "#FIXED"
  kTokNotationDecl = 276,   // "<!NOTATION"
  kTokName = 300,           // a Name
  kTokLiteral = 302,        // a quoted literal, text without its quotes
  kTokText = 303,           // character data, or the body of a comment, CDATA section or PI
  kTokNmtoken = 307,        // a name token that cannot start a Name (DTD only)
  kTokEndOfInput = 400,
  kTokUnknownMarkup = 401,  // a markup opening not in the symbol table
};

// True for the codes of markup and single characters, whose entries the scanners look up; false
// for the codes of scanned texts (names, literals, character data), which are only ever added.
constexpr bool IsMarkupCode(int code) { return code < kTokName || code == kTokUnknownMarkup; }

// One token. Text points into the symbol table that produced it and stays valid until that
// table is destroyed; the end-of-input token has an empty text and no handle. Exception: a
// literal, character data or an end tag's name that the document scanner takes in place (inside
// the root element, from the primary input) points into the input buffer and has no handle; its text stays
// valid until the scan after the next one, long enough to match on and then use it.
struct TSTEntry {
  std::string_view Text;
  int Code = kTokEndOfInput;
  THandle Handle = kNoHandle;
};

// Kinds of the build callbacks Produce (text) and ProducePair (name, value).
enum TProduceKind : int {
  kProduceElementStart = 1,
  kProduceAttribute = 2,  // pair: name, value
  kProduceCharData = 3,
  kProduceCDataSection = 4,
  kProduceComment = 5,
  kProduceProcessingInstruction = 6,  // pair: target, data
  kProduceElementDecl = 8,            // name starts the declaration, empty ends it
  kProduceAttDef = 9,                 // name; pair: keyword or empty, default value
  kProduceEntityDecl = 10,            // pair: name, "%" for a parameter entity
  kProduceNotationDecl = 11,          // name starts the declaration, empty ends it
  kProduceDocumentType = 12,          // name starts the declaration, empty ends it
  kProduceElementEnd = 15,
  kProduceContentParticle = 17,  // pair: name, occurrence
  kProduceAttListStart = 18,
  kProduceEntityDeclEnd = 19,
  kProduceContentModel = 20,  // content model kind or group start
  kProduceGroupEnd = 21,      // occurrence
  kProduceGroupSeparator = 22,
  kProduceEnumerationValue = 24,
  kProduceAttributeType = 25,
  kProduceAttListEnd = 26,
  kProduceEntityValue = 27,
  kProduceSystemLiteral = 28,
  kProducePublicLiteral = 29,
  kProduceNotationName = 30,  // notation of an unparsed entity
};

}  // namespace tessaro::xml
