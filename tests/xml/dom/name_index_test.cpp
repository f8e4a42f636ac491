#include "xml/dom/name_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ascii_case.h"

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

// Names of every length around the word size, bytes just outside 'A'..'Z' and 'a'..'z' and
// 8-bit bytes that must not fold, enough of them that the tables grow: every spelling of each
// is found as the walk finds it.
TEST(NameIndexTest, FoldsOnlyAsciiLettersWhateverTheLength) {
  const std::string stems[] = {"@", "[", "`", "{", "Z", "z", "\xC1", "\xE1", "\xDA", "\xFA"};
  std::vector<std::string> names{""};
  for (std::size_t length = 1; length <= 19; ++length) {
    for (const std::string& stem : stems) {
      std::string name(length, 'a');
      name.replace(length - 1, 1, stem);
      names.push_back(name);
      names.push_back(name.substr(0, length / 2) + "Q" + name.substr(length / 2));
    }
  }
  TIcXMLNode owner("owner", nullptr, NodeType::Element);
  TIcNodeList list(nullptr, &owner);
  TNameIndex index(list, {NodeType::EntityDecl});
  std::vector<std::string> asked;
  for (const std::string& name : names) {
    std::string upper = name;
    for (char& c : upper) c = AsciiUpper(c);
    std::string shifted = name;  // 'A'..'Z' and 'a'..'z' are 0x20 apart; '@' and '`' are too
    for (char& c : shifted) c = c == '@' ? '`' : c == '[' ? '{' : c;
    for (const std::string& spelling : {name, upper, shifted}) {
      index.Appended(
          list.setNamedItem(std::make_unique<TIcXMLNode>(spelling, nullptr, NodeType::EntityDecl)));
      asked.push_back(spelling);
    }
  }
  for (const std::string& name : asked) {
    ASSERT_EQ(index.Find(name, NodeType::EntityDecl), list.getNamedItem(name, NodeType::EntityDecl)) << name;
    TIcXMLNode* exact = list.FirstOfType(NodeType::EntityDecl);
    while (exact && exact->nodeName() != name) exact = exact->NextSameType();
    ASSERT_EQ(index.FindExact(name, NodeType::EntityDecl), exact) << name;
    std::string longer = name + "a";
    ASSERT_EQ(index.Find(longer, NodeType::EntityDecl), list.getNamedItem(longer, NodeType::EntityDecl))
        << longer;
  }
}

}  // namespace
}  // namespace tessaro::xml
