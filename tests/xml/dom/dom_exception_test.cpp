/*
 * Tests the DOM exception type: its code, message, the name of each code, and the full text
 * "XML-DOM [NAME]: message" that both FullText and what() return. One parameterised suite pins
 * every message the model raises to the code it raises it under. A second suite maps each numeric
 * code to its name; codes without a name give an empty name and therefore empty brackets. A last
 * test confirms the exception can be caught as std::exception.
 */
#include "xml/dom/dom_exception.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tessaro::xml {
namespace {

struct CodeRow {
  const char* label;
  int code;
  const char* name;
  const char* message;
  const char* fullText;
};

class DOMExceptionTextTest : public ::testing::TestWithParam<CodeRow> {};

TEST_P(DOMExceptionTextTest, CarriesCodeNameMessageAndFullText) {
  const CodeRow& row = GetParam();
  // The code is cast from int so rows can also hold numbers outside the named codes.
  EIcDOMException error(static_cast<TDOMExceptionCode>(row.code), row.message);
  EXPECT_EQ(error.Code(), row.code);
  EXPECT_EQ(DOMExceptionCodeName(static_cast<TDOMExceptionCode>(row.code)), row.name);
  EXPECT_EQ(error.Message(), row.message);
  // what() and FullText() must give the same text.
  EXPECT_STREQ(error.what(), row.fullText);
  EXPECT_EQ(error.FullText(), row.fullText);
}

// Every message the model raises, with the code it raises it under.
INSTANTIATE_TEST_SUITE_P(
    EveryRaisedMessage, DOMExceptionTextTest,
    ::testing::Values(
        CodeRow{"substring", 1, "INDEX_SIZE_ERR", "TIcCharacterData.substring: invalid offset/count values",
                "XML-DOM [INDEX_SIZE_ERR]: TIcCharacterData.substring: invalid offset/count values"},
        CodeRow{"insertData", 1, "INDEX_SIZE_ERR", "TIcCharacterData.insertData: invalid offset value",
                "XML-DOM [INDEX_SIZE_ERR]: TIcCharacterData.insertData: invalid offset value"},
        CodeRow{"deleteData", 1, "INDEX_SIZE_ERR", "TIcCharacterData.deleteData: invalid offset/count values",
                "XML-DOM [INDEX_SIZE_ERR]: TIcCharacterData.deleteData: invalid offset/count values"},
        CodeRow{"wrong document", 4, "WRONG_DOCUMENT_ERR",
                "TIcContainer.setAttributeNode: wrong document in attribute node",
                "XML-DOM [WRONG_DOCUMENT_ERR]: TIcContainer.setAttributeNode: wrong document in "
                "attribute node"},
        CodeRow{"bad name", 5, "INVALID_CHARACTER_ERR",
                "TIcXMLDocument.TIcXMLNode.Create(\"1a\"): invalid character(s) for name",
                "XML-DOM [INVALID_CHARACTER_ERR]: TIcXMLDocument.TIcXMLNode.Create(\"1a\"): invalid "
                "character(s) for name"},
        CodeRow{"second root (misspelt)", 5, "INVALID_CHARACTER_ERR",
                "TIcXMLDocument.setDocumentElement: DocumentElement alredy exists",
                "XML-DOM [INVALID_CHARACTER_ERR]: TIcXMLDocument.setDocumentElement: "
                "DocumentElement alredy exists"},
        CodeRow{"PI target", 5, "INVALID_CHARACTER_ERR",
                "TIcXMLDocument.createProcessingInstruction: invalid character for name",
                "XML-DOM [INVALID_CHARACTER_ERR]: TIcXMLDocument.createProcessingInstruction: "
                "invalid character for name"},
        CodeRow{"setNamedItem in use", 10, "INUSE_ATTRIBUTE_ERR",
                "TNamedNodeMap.setNamedItem: attribute \"a\" already in use (use clone)",
                "XML-DOM [INUSE_ATTRIBUTE_ERR]: TNamedNodeMap.setNamedItem: attribute \"a\" "
                "already in use (use clone)"},
        CodeRow{"insertBefore in use", 10, "INUSE_ATTRIBUTE_ERR",
                "TIcNodeList.insertBefore: attribute already in use (use clone)",
                "XML-DOM [INUSE_ATTRIBUTE_ERR]: TIcNodeList.insertBefore: attribute already in use "
                "(use clone)"},
        CodeRow{"insertAfter in use", 10, "INUSE_ATTRIBUTE_ERR",
                "TIcNodeList.insertAfter: attribute already in use (use clone)",
                "XML-DOM [INUSE_ATTRIBUTE_ERR]: TIcNodeList.insertAfter: attribute already in use "
                "(use clone)"},
        CodeRow{"setAttributeNode in use", 10, "INUSE_ATTRIBUTE_ERR",
                "TIcContainer.setAttributeNode: attribute already in use",
                "XML-DOM [INUSE_ATTRIBUTE_ERR]: TIcContainer.setAttributeNode: attribute already in "
                "use"},
        CodeRow{"remove nothing", 12, "INVALID_POINTER_ERR",
                "TIcNodeList.RemoveChildNode: you are trying to remove not existing child",
                "XML-DOM [INVALID_POINTER_ERR]: TIcNodeList.RemoveChildNode: you are trying to "
                "remove not existing child"},
        CodeRow{"remove out of list", 12, "INVALID_POINTER_ERR",
                "TIcNodeList.RemoveChildNode: you are trying to remove child out of list.",
                "XML-DOM [INVALID_POINTER_ERR]: TIcNodeList.RemoveChildNode: you are trying to "
                "remove child out of list."},
        CodeRow{"mixed duplicate", 14, "", "Duplicate typesdeclaration is not allowed in mixed content.",
                "XML-DOM []: Duplicate typesdeclaration is not allowed in mixed content."},
        CodeRow{"duplicate attribute", 15, "",
                "TIcContainer.setAttributeNode: element already contains the attribute \"a\"",
                "XML-DOM []: TIcContainer.setAttributeNode: element already contains the attribute "
                "\"a\""}),
    [](const ::testing::TestParamInfo<CodeRow>& info) {
      // Turns the label into a valid test name by replacing each non-alphanumeric character with
      // an underscore, so "remove out of list" becomes "remove_out_of_list".
      std::string name;
      for (const char* c = info.param.label; *c; ++c) {
        // The cast to unsigned char keeps isalnum defined for bytes above 127.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name;
    });

struct NameRow {
  int code;
  const char* name;
};

class DOMExceptionCodeNameTest : public ::testing::TestWithParam<NameRow> {};

TEST_P(DOMExceptionCodeNameTest, NamesTheCode) {
  const NameRow& row = GetParam();
  const auto code = static_cast<TDOMExceptionCode>(row.code);
  EXPECT_EQ(DOMExceptionCodeName(code), row.name);
  EIcDOMException error(code, "m");
  // The full text is built from the name even when the name is empty.
  EXPECT_EQ(error.FullText(), std::string("XML-DOM [") + row.name + "]: m");
}

// Names exist only for codes 1 to 10 and 12; 0, 11, 13 to 16 and 255 give an empty name.
INSTANTIATE_TEST_SUITE_P(
    AllCodes, DOMExceptionCodeNameTest,
    ::testing::Values(NameRow{0, ""}, NameRow{1, "INDEX_SIZE_ERR"}, NameRow{2, "DOMSTRING_SIZE_ERR"},
                      NameRow{3, "HIERARCHY_REQUEST_ERR"}, NameRow{4, "WRONG_DOCUMENT_ERR"},
                      NameRow{5, "INVALID_CHARACTER_ERR"}, NameRow{6, "NO_DATA_ALLOWED_ERR"},
                      NameRow{7, "NO_MODIFICATION_ALLOWED_ERR"}, NameRow{8, "NOT_FOUND_ERR"},
                      NameRow{9, "NOT_SUPPORTED_ERR"}, NameRow{10, "INUSE_ATTRIBUTE_ERR"}, NameRow{11, ""},
                      NameRow{12, "INVALID_POINTER_ERR"}, NameRow{13, ""}, NameRow{14, ""}, NameRow{15, ""},
                      NameRow{16, ""}, NameRow{255, ""}),
    [](const ::testing::TestParamInfo<NameRow>& info) { return "code_" + std::to_string(info.param.code); });

TEST(DOMExceptionTest, IsAStandardException) {
  try {
    // Caught through the std::exception base, what() still yields the full text.
    throw EIcDOMException(DOMCode::NOT_FOUND_ERR, "gone");
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "XML-DOM [NOT_FOUND_ERR]: gone");
  }
}

}  // namespace
}  // namespace tessaro::xml
