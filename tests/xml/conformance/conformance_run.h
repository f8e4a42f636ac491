#pragma once
// Runs one conformance case through the document parser and names its answer.

#include <string>
#include <string_view>

#include "xml/conformance/conformance_catalog.h"

namespace tessaro::xml::conformance {

// How a case is read: well-formedness only, or with the validation step after the parse.
enum class TCaseMode { Parse, Validate };

std::string_view ModeName(TCaseMode mode);  // "parse", "validate"

// Answers:
//   "wf"           read without error (Parse mode)
//   "valid"        read, and the validation step found nothing (Validate mode)
//   "invalid"      read, and the validation step found something (Validate mode)
//   "not-wf"       the parser raised EIcXMLParserError
//   "model-error"  the document model refused a node (EIcDOMException)
//   "failure"      anything else was raised (the document could not be opened, ...)
struct TCaseAnswer {
  std::string Answer;
  std::string Detail;  // the error's message, or the first finding; empty for "wf"/"valid"
  double Seconds = 0;
};

// Reads the case's document with the default options, except that nothing is fetched from the
// network and relative system identifiers resolve against the document's own folder. Never
// throws.
TCaseAnswer RunCase(const TConformanceCase& testCase, TCaseMode mode);

// The answer the suite expects of a case in a mode: "wf" for valid and invalid documents when
// only parsing, "valid" or "invalid" by type when validating, "not-wf" for not-wf documents;
// empty for "error" cases, where either answer conforms.
std::string ExpectedAnswer(const TConformanceCase& testCase, TCaseMode mode);

}  // namespace tessaro::xml::conformance
