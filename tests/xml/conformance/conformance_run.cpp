/*
 * Runs one catalog case through TXMLParser and turns the outcome into an answer string;
 * ExpectedAnswer names the answer the suite wants, so a caller can compare the two. RunCase builds
 * a fresh parser on each call, with file access rooted at the document's folder and no network
 * fetching, and times the whole attempt, setup included.
 */
#include "xml/conformance/conformance_run.h"

#include <chrono>
#include <exception>

#include "common/paths.h"
#include "support/rebased_files.h"
#include "xml/dom/dom_exception.h"
#include "xml/parser_error.h"
#include "xml/reader/xml_front.h"

namespace tessaro::xml::conformance {

std::string_view ModeName(TCaseMode mode) { return mode == TCaseMode::Parse ? "parse" : "validate"; }

TCaseAnswer RunCase(const TConformanceCase& testCase, TCaseMode mode) {
  TCaseAnswer result;
  const auto start = std::chrono::steady_clock::now();
  try {
    test::RebasedFiles files(ExtractFileDir(platform::SystemFiles().Style(), testCase.Path));
    TXMLParser parser;
    parser.SetRetrieveInternetURI(false);
    parser.SetValidateDocument(mode == TCaseMode::Validate);
    TExternalAccess access;
    access.Files = &files;
    parser.SetExternalAccess(access);
    TXMLDocument document;
    // In Parse mode the return value is ignored: getting past this call without an exception
    // counts as well-formed. In Validate mode, false means the validation step found something.
    const bool read = parser.ParseFile(testCase.Path, document);
    if (mode == TCaseMode::Parse) {
      result.Answer = "wf";
    } else if (read) {
      result.Answer = "valid";
    } else {
      result.Answer = "invalid";
      // Only the first message is kept; a false return with no recorded errors leaves Detail
      // empty.
      if (parser.Errors().Count() > 0) result.Detail = parser.Errors().Messages().front();
    }
  } catch (const EIcXMLParserError& error) {
    result.Answer = "not-wf";
    result.Detail = error.Message();
  } catch (const EIcDOMException& error) {
    result.Answer = "model-error";
    result.Detail = error.what();
  } catch (const std::exception& error) {
    result.Answer = "failure";
    result.Detail = error.what();
  }
  // The clock is read after the try, so a read that ended in an exception is timed as well.
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::string ExpectedAnswer(const TConformanceCase& testCase, TCaseMode mode) {
  // A not-wf document expects "not-wf" in both modes. Example: a "valid" case expects "wf" in
  // Parse mode and "valid" in Validate mode.
  if (testCase.Type == "not-wf") return "not-wf";
  if (testCase.Type == "error") return {};
  if (mode == TCaseMode::Parse) return "wf";
  return testCase.Type;  // "valid" or "invalid"
}

}  // namespace tessaro::xml::conformance
