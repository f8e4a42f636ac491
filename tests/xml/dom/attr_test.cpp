/*
 * Unit tests for TIcXMLAttr: construction with and without an owner document, rejection of bad
 * names through DOM exceptions, replacing the value with SetValue and setNodeValue, the declared
 * type falling back to CDATA when there are no declarations, cloneNode giving a detached and
 * independent copy, and the character codes stored for TAttrType.
 */
#include "xml/dom/attr.h"

#include <gtest/gtest.h>

#include <memory>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/document.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

TEST(AttrTest, HoldsNameValueAndType) {
  TIcXMLDocument document;
  TIcXMLAttr attribute("href", &document, "a.html");
  EXPECT_EQ(attribute.nodeName(), "href");
  EXPECT_EQ(attribute.nodeValue(), "a.html");
  EXPECT_EQ(attribute.nodeType(), NodeType::Attribute);
  EXPECT_EQ(attribute.ownerDocument(), &document);
  EXPECT_EQ(attribute.parentNode(), nullptr);
}

TEST(AttrTest, NameMustBeAName) {
  // RaisesDOM checks both the exception code, 5, and the exact message; the second case shows that
  // a name starting with '-' is refused even when the value is given in Markup form.
  EXPECT_TRUE(RaisesDOM([] { TIcXMLAttr("a b", nullptr, "v"); }, 5,
                        "TIcXMLDocument.TIcXMLNode.Create(\"a b\"): invalid character(s) for name"));
  EXPECT_TRUE(RaisesDOM([] { TIcXMLAttr("-a", nullptr, "v", TValueForm::Markup); }, 5,
                        "TIcXMLDocument.TIcXMLNode.Create(\"-a\"): invalid character(s) for name"));
}

TEST(AttrTest, SetValueReplacesTheValue) {
  TIcXMLAttr attribute("a", nullptr, "1");
  attribute.SetValue("2", TValueForm::PlainText);
  EXPECT_EQ(attribute.nodeValue(), "2");
  attribute.setNodeValue("3");
  EXPECT_EQ(attribute.nodeValue(), "3");
}

// Both an attribute of an element in a document without declarations and a free attribute with no
// document report CDATA.
TEST(AttrTest, WithoutDeclarationsEveryAttributeIsCData) {
  TIcXMLDocument document;
  // setDocumentElement takes the unique_ptr and returns the element as a raw pointer, which is
  // used below.
  TIcXMLElement* element = document.setDocumentElement(std::make_unique<TIcXMLElement>("e", &document));
  element->setAttribute("id", "x1");
  EXPECT_EQ(element->getAttributeNode("id")->DeclaredType(), TAttrType::CDATA);
  EXPECT_EQ(TIcXMLAttr("free", nullptr, "").DeclaredType(), TAttrType::CDATA);
}

TEST(AttrTest, CloneIsADetachedAttributeWithTheSameFields) {
  TIcXMLDocument document;
  TIcXMLElement element("e", &document);
  element.setAttribute("a", "1");
  element.setAttribute("b", "2");
  TIcXMLAttr* original = element.getAttributeNode("a");
  std::unique_ptr<TIcXMLNode> clone = original->cloneNode();
  // The typeid check requires the clone to be exactly TIcXMLAttr, not a subclass, before its
  // fields are compared.
  ASSERT_EQ(typeid(*clone), typeid(TIcXMLAttr));
  EXPECT_EQ(clone->nodeName(), "a");
  EXPECT_EQ(clone->nodeValue(), "1");
  // The clone keeps the owner document; the element has a second attribute, so the null parent and
  // sibling show the clone is not linked into it.
  EXPECT_EQ(clone->ownerDocument(), &document);
  EXPECT_EQ(clone->parentNode(), nullptr);
  EXPECT_EQ(clone->nextSibling(), nullptr);
  // Changing the clone leaves the original's value at "1", so the two do not share the value.
  clone->setNodeValue("changed");
  EXPECT_EQ(original->nodeValue(), "1");
}

TEST(AttrTest, DeclaredTypeCodes) {
  // The stored character codes are pinned here, so renumbering the enum makes this test fail.
  EXPECT_EQ(static_cast<char>(TAttrType::ID), '2');
  EXPECT_EQ(static_cast<char>(TAttrType::NOTATION), '9');
  EXPECT_EQ(static_cast<char>(TAttrType::CDATA), ':');
  EXPECT_EQ(static_cast<char>(TAttrType::Enumeration), ';');
}

}  // namespace
}  // namespace tessaro::xml
