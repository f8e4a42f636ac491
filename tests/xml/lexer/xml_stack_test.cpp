/*
 * Tests that TXMLStack pops node names in reverse push order, and gives "" for a null cell or an
 * empty stack.
 */
#include "xml/lexer/xml_stack.h"

#include <gtest/gtest.h>

#include "xml/dom/node.h"

namespace tessaro::xml {
namespace {

TEST(XMLStackTest, PopGivesNamesInReverseOrder) {
  TIcXMLNode a("a", nullptr, NodeType::Element);
  TIcXMLNode b("b", nullptr, NodeType::Element);
  TXMLStack stack;
  stack.Push(&a);
  stack.Push(&b);
  EXPECT_EQ(stack.Top(), &b);
  EXPECT_EQ(stack.Pop(), "b");
  EXPECT_EQ(stack.Top(), &a);
  EXPECT_EQ(stack.Pop(), "a");
  EXPECT_TRUE(stack.Empty());
}

TEST(XMLStackTest, ACellWithoutNodeAndAnEmptyStackGiveNoName) {
  TIcXMLNode a("a", nullptr, NodeType::Element);
  TXMLStack stack;
  stack.Push(&a);
  stack.Push(nullptr);  // a declaration read and dropped
  EXPECT_EQ(stack.Top(), nullptr);
  EXPECT_EQ(stack.Pop(), "");
  EXPECT_EQ(stack.Pop(), "a");
  // Popping an empty stack gives "" rather than failing, and leaves the count at zero.
  EXPECT_EQ(stack.Pop(), "");
  EXPECT_EQ(stack.Top(), nullptr);
  EXPECT_EQ(stack.Count(), 0u);
}

}  // namespace
}  // namespace tessaro::xml
