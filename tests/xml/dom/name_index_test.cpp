#include "xml/dom/name_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xml/dom/node.h"
#include "xml/dom/node_list.h"

namespace tessaro::xml {
namespace {

constexpr TNodeType kKinds[] = {NodeType::ElementDecl, NodeType::EntityDecl};
const char* const kNames[] = {"a", "A", "b", "c", "missing"};

// The index answers as the list's own walk, whatever was done to the list since it was made.
void ExpectSameAsWalk(const TIcNodeList& list, const TNameIndex& index, const std::string& step) {
  for (const TNodeType type : kKinds) {
    for (const char* name : kNames) {
      EXPECT_EQ(index.Find(name, type), list.getNamedItem(name, type))
          << step << ": " << name << " of type " << int(type);
      TIcXMLNode* exact = nullptr;
      for (TIcXMLNode* node = list.FirstOfType(type); node && !exact; node = node->NextSameType()) {
        if (node->nodeName() == name) exact = node;
      }
      EXPECT_EQ(index.FindExact(name, type), exact) << step << ": exactly " << name;
    }
  }
}

TEST(NameIndexTest, FollowsEveryChangeOfTheList) {
  TIcXMLNode owner("owner", nullptr, NodeType::Element);
  TIcNodeList list(nullptr, &owner);
  TNameIndex index(list, {NodeType::ElementDecl, NodeType::EntityDecl});
  const auto append = [&](const char* name, TNodeType type) {
    TIcXMLNode* node = list.setNamedItem(std::make_unique<TIcXMLNode>(name, nullptr, type));
    index.Appended(node);
    return node;
  };
  TIcXMLNode* firstA = append("a", NodeType::EntityDecl);
  append("A", NodeType::EntityDecl);
  append("a", NodeType::ElementDecl);
  append("b", NodeType::Comment);
  TIcXMLNode* c = append("c", NodeType::EntityDecl);
  ExpectSameAsWalk(list, index, "appended");

  list.insertBefore(std::make_unique<TIcXMLNode>("b", nullptr, NodeType::EntityDecl), firstA);
  ExpectSameAsWalk(list, index, "inserted in front");
  list.RemoveChildNode(firstA);
  ExpectSameAsWalk(list, index, "first a removed");
  c->SetNodeName("A");
  ExpectSameAsWalk(list, index, "c renamed");
  c->setNodeType(NodeType::ElementDecl);
  ExpectSameAsWalk(list, index, "c retyped");
  // Appended after a change it did not see: the next lookup still rebuilds.
  list.setNamedItem(std::make_unique<TIcXMLNode>("b", nullptr, NodeType::ElementDecl));
  append("c", NodeType::ElementDecl);
  ExpectSameAsWalk(list, index, "appended behind its back");
  list.Clear();
  ExpectSameAsWalk(list, index, "cleared");
}

}  // namespace
}  // namespace tessaro::xml
