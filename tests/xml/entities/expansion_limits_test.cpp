// Entity expansion stops at its depth and size bounds with a clear error, quickly and without
// building the whole expansion.
#include "xml/entities/expansion_limits.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "xml/fake_reader.h"
#include "xml/dom/character_data.h"
#include "xml/entities/reference.h"

namespace tessaro::xml {
namespace {

using test::RaisesParserError;
using test::TReaderFixture;

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Processor time, so that a busy machine does not fail the timing.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// What "fails fast" allows: far from what an unbounded expansion would take (minutes), so that the
// test tells a missing limit from a slow machine; the speed itself is the benchmarks' business.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFast = 6.0;
#else
constexpr double kFast = 2.0;
#endif

std::string TooDeep(const std::string& name) {
  return "Entity \"" + name + "\" is nested more than 64 levels deep (does an entity refer to itself?).";
}

class ExpansionLimitsTest : public ::testing::Test {
 protected:
  // Normalises text into a new text node of the root element.
  void AppendText(const std::string& text) {
    reader.root->appendText(std::make_unique<TIcXMLText>(text, &reader.document));
  }
  TReaderFixture reader;
};

TEST_F(ExpansionLimitsTest, BillionLaughsFailsFast) {
  reader.doctype->Declare("lol0", "lol");
  for (int level = 1; level <= 9; ++level) {
    reader.doctype->Declare("lol" + std::to_string(level),
                            Repeat("&lol" + std::to_string(level - 1) + ";", 10));
  }
  for (const bool inAttribute : {false, true}) {
    const double start = CpuSeconds();
    try {
      if (inAttribute) {
        reader.root->setAttributeMarkup("a", "&lol9;");
      } else {
        AppendText("&lol9;");
      }
      ADD_FAILURE() << "expanded without limit";
    } catch (const EIcXMLParserError& error) {
      const std::string message = error.Message();
      EXPECT_EQ(message.rfind("Entity \"lol", 0), 0u) << message;
      EXPECT_NE(message.find("\" expands the value beyond the limit of 16777216 bytes."), std::string::npos)
          << message;
      EXPECT_EQ(error.Line(), 7);
    }
    EXPECT_LT(CpuSeconds() - start, kFast);
  }
  EXPECT_FALSE(reader.root->hasText());
  EXPECT_EQ(reader.root->getAttributeNode("a"), nullptr);
}

TEST_F(ExpansionLimitsTest, EmptyEntitiesDoublingFailFast) {
  reader.doctype->Declare("z0", "");
  for (int level = 1; level <= 40; ++level) {
    reader.doctype->Declare("z" + std::to_string(level), Repeat("&z" + std::to_string(level - 1) + ";", 2));
  }
  const double start = CpuSeconds();
  EXPECT_THROW(AppendText("&z40;"), EIcXMLParserError);
  EXPECT_LT(CpuSeconds() - start, 2 * kFast);
}

TEST_F(ExpansionLimitsTest, SizeBoundNamesTheEntityThatCrossedIt) {
  reader.doctype->Declare("big", std::string(9 * 1024 * 1024, 'x'));
  AppendText("&big;");  // one is within the bound
  EXPECT_TRUE(RaisesParserError([&] { AppendText("&big;&big;"); },
                                "Entity \"big\" expands the value beyond the limit of 16777216 bytes.", 7,
                                "book.xml"));
}

TEST_F(ExpansionLimitsTest, DocumentBoundSumsEveryValue) {
  reader.doctype->Declare("chunk", std::string(1024 * 1024, 'x'));
  const std::string value = Repeat("&chunk;", 15);  // 15 MiB: within one value's bound
  for (int i = 0; i < 8; ++i) reader.root->setAttributeMarkup("a" + std::to_string(i), value);
  EXPECT_TRUE(RaisesParserError([&] { reader.root->setAttributeMarkup("last", value); },
                                "Entity \"chunk\" expands the document beyond the limit of 134217728 bytes.",
                                7, "book.xml"));
  reader.document.Clear();  // a new reading starts from nothing
  TIcXMLElement* root =
      reader.document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &reader.document));
  reader.document.setDoctype(std::make_unique<test::TFakeDocumentType>("root", &reader.document))
      ->Declare("chunk", "x");
  root->setAttributeMarkup("a", "&chunk;");
  EXPECT_EQ(root->getAttribute("a"), "x");
}

TEST_F(ExpansionLimitsTest, DepthBoundIsSixtyFourLevels) {
  // e1 refers to e2 ... e64 holds the text: 64 replacement texts open at once.
  for (int level = 1; level <= 65; ++level) {
    reader.doctype->Declare("e" + std::to_string(level),
                            level == 64 ? "end" : "&e" + std::to_string(level + 1) + ";");
  }
  TIcXMLText* text = reader.root->appendText(std::make_unique<TIcXMLText>("&e1;", &reader.document));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->nodeValue(), "end");
  reader.doctype->getEntityDecl("e64")->setNodeValue("&e65;");
  reader.doctype->getEntityDecl("e65")->setNodeValue("end");
  EXPECT_TRUE(RaisesParserError([&] { AppendText("&e1;"); }, TooDeep("e65"), 7, "book.xml"));
}

TEST_F(ExpansionLimitsTest, SelfReferenceFailsInEveryRule) {
  reader.doctype->Declare("me", "a&me;");
  reader.doctype->Declare("you", "&them;");
  reader.doctype->Declare("them", "&you;");
  reader.doctype->Declare<TIcPEntityDecl>("pe", "(%pe;)");
  EXPECT_TRUE(RaisesParserError([&] { AppendText("&me;"); }, TooDeep("me"), 7, "book.xml"));
  EXPECT_TRUE(RaisesParserError([&] { reader.root->setAttributeMarkup("a", "&you;"); }, TooDeep("you"), 7,
                                "book.xml"));
  EXPECT_TRUE(RaisesParserError([&] { ResolveParameterEntity(&reader.document, "pe"); }, TooDeep("pe"), 7,
                                "book.xml"));
  // An entity value naming a parameter entity with "&" takes its text by the base rule, which
  // leaves "%" references alone: no recursion there.
  EXPECT_EQ(reader.doctype->Declare("g", "&pe;")->nodeValue(), "(%pe;)");
}

TEST(ExpansionLimitsWithoutParserTest, ErrorsNeedNoParser) {
  TIcXMLDocument document;
  auto* doctype = document.setDoctype(std::make_unique<test::TFakeDocumentType>("root", &document));
  doctype->Declare("me", "&me;");
  TIcXMLElement* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  EXPECT_TRUE(RaisesParserError([&] { root->setAttributeMarkup("a", "&me;"); }, TooDeep("me")));
}

}  // namespace
}  // namespace tessaro::xml
