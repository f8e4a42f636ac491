/*
 * Checks the processing-instruction node: its target and data map onto the node's name and value,
 * and construction sets the type and owner document. Bad targets raise the DOM error under one
 * fixed message, and a clone keeps the subclass.
 */
#include "xml/dom/pi.h"

#include <gtest/gtest.h>

#include <memory>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/document.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

// Every refused target gets this same text, whatever made it invalid.
constexpr const char* kBadTarget = "TIcXMLDocument.createProcessingInstruction: invalid character for name";

TEST(PiTest, TargetIsTheNameAndDataTheValue) {
  TIcXMLDocument document;
  TIcXMLPi pi("xml-stylesheet", &document, "href=\"a.css\"");
  EXPECT_EQ(pi.target(), "xml-stylesheet");
  EXPECT_EQ(pi.nodeName(), "xml-stylesheet");
  EXPECT_EQ(pi.data(), "href=\"a.css\"");
  EXPECT_EQ(pi.nodeType(), NodeType::ProcessingInstruction);
  EXPECT_EQ(pi.ownerDocument(), &document);
}

class PiTargetTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PiTargetTest, RefusesTargetsThatAreNoNamesOrXml) {
  EXPECT_TRUE(RaisesDOM([] { TIcXMLPi(GetParam(), nullptr, "d"); }, 5, kBadTarget));
}

// The list covers the reserved xml in any letter case, an empty target, a leading digit or space,
// an inner space and a trailing question mark; each of them must throw.
INSTANTIATE_TEST_SUITE_P(BadTargets, PiTargetTest,
                         ::testing::Values("xml", "XML", "xMl", "", "1x", "a b", " x", "x?"));

TEST(PiTest, CloneKeepsTheClass) {
  TIcXMLDocument document;
  TIcXMLPi pi("target", &document, "data");
  std::unique_ptr<TIcXMLNode> clone = pi.cloneNode();
  ASSERT_EQ(typeid(*clone), typeid(TIcXMLPi));
  EXPECT_EQ(clone->nodeName(), "target");
  EXPECT_EQ(clone->nodeValue(), "data");
  EXPECT_EQ(clone->nodeType(), NodeType::ProcessingInstruction);
  // The clone keeps the owner document along with name, value and type.
  EXPECT_EQ(clone->ownerDocument(), &document);
}

}  // namespace
}  // namespace tessaro::xml
