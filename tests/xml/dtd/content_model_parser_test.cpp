/*
 * Reads element declarations from small DTD texts and checks the content-model tree the parser
 * builds. Each tree is written back as one DTD-like string and compared with the expected text.
 * Further cases check the limit on nested groups and the error for a repeated name in mixed
 * content. One more checks that a children model built by hand keeps repeated names.
 */
#include "xml/dtd/content_model_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "xml/dtd/content_model.h"
#include "xml/dom/dom_exception.h"
#include "xml/dtd/dtd_fixture.h"

namespace tessaro::xml {
namespace {

// Maps an occurrence to its DTD sign; any other occurrence, including Once, gives an empty string.
std::string Sign(TNodeType occurrence) {
  if (occurrence == Occurrence::Optional) return "?";
  if (occurrence == Occurrence::ZeroOrMore) return "*";
  if (occurrence == Occurrence::OneOrMore) return "+";
  return "";
}

// A model written back in DTD syntax, the kinds of groups and leaves in brackets where they
// are not the plain children kind, so that one string shows the whole tree.
std::string Describe(const TIcContentModel& model) {
  // A leaf is its name and sign, with a leading slash when its kind is not Children; that is how
  // names inside a mixed model show, as in MIXED(/b|/c).
  if (model.IsLeaf()) {
    const std::string kind = model.kind() == TContentKind::Children ? "" : "/";
    return kind + model.nodeName() + Sign(model.occurrence());
  }
  // Empty and Any models are written as their keywords alone, with no particles or sign.
  if (model.kind() == TContentKind::Empty) return "EMPTY";
  if (model.kind() == TContentKind::Any) return "ANY";
  std::string text = model.kind() == TContentKind::Mixed ? "MIXED(" : "(";
  // Walks the particles by sibling links, puts the model's separator before every particle but the
  // first, and recurses. So (b,(c|d)*) comes back with the same brackets and signs.
  for (const TIcXMLNode* p = model.particles().firstNode(); p; p = p->nextSibling()) {
    if (p != model.particles().firstNode()) text += model.separator();
    text += Describe(static_cast<const TIcContentModel&>(*p));
  }
  return text + ")" + Sign(model.occurrence());
}

struct ModelCase {
  const char* name;
  std::string model;
  const char* described;
};

class ContentModelParserTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ContentModelParserTest, BuildsTheTree) {
  const ModelCase& c = GetParam();
  test::TDTDDocument dtd;
  // opt is declared first so that one case can use %opt;. The declaration of z after the model
  // shows that reading went on past the model's closing bracket.
  dtd.Read("<!ENTITY % opt 'b?'>\n<!ELEMENT a " + c.model + ">\n<!ELEMENT z EMPTY>");
  const TIcElementDecl* declaration = dtd.doctype->getElementDecl("a");
  ASSERT_NE(declaration, nullptr);
  ASSERT_NE(declaration->contentModel(), nullptr);
  EXPECT_EQ(Describe(*declaration->contentModel()), c.described);
  // The model hangs under its element declaration, which is its parent node.
  EXPECT_EQ(declaration->contentModel()->parentNode(), declaration);
  EXPECT_NE(dtd.doctype->getElementDecl("z"), nullptr);  // the reading went on after ">"
}

// Expected strings show keywords in upper case whatever case was read, and spaces dropped. A lone
// name is read as a group of one. #PCDATA leaves no particle of its own. Mixed names are accepted
// with or without the closing star.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentModelParserTest,
    ::testing::Values(ModelCase{"Empty", "EMPTY", "EMPTY"}, ModelCase{"AnyInLowerCase", "any", "ANY"},
                      ModelCase{"OneNameIsASequenceOfOne", "(b)", "(b)"},
                      ModelCase{"SequenceWithSigns", "( b? , c* , d+ )", "(b?,c*,d+)"},
                      ModelCase{"ChoiceRepeated", "(b|c)+", "(b|c)+"},
                      ModelCase{"NestedGroups", "(b,(c|(d,e)*)?,f)", "(b,(c|(d,e)*)?,f)"},
                      ModelCase{"ParticleFromAParameterEntity", "(%opt;,c)", "(b?,c)"},
                      ModelCase{"PcdataAlone", "(#PCDATA)", "MIXED()"},
                      ModelCase{"PcdataInLowerCaseWithNames", "(#pcdata|b|c)*", "MIXED(/b|/c)"},
                      ModelCase{"MixedNamesWithoutStarAccepted", "(#PCDATA|b)", "MIXED(/b)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds exactly kMaxGroupDepth nested groups around one name and follows the first particle down.
// Every level must be a group and the leaf at the bottom must be b, so the limit itself is
// allowed.
TEST(ContentModelParserLimitTest, DeepestAllowedGroupIsBuilt) {
  const int depth = TContentModelParser::kMaxGroupDepth;
  test::TDTDDocument dtd;
  dtd.Read("<!ELEMENT a " + std::string(depth, '(') + "b" + std::string(depth, ')') + ">");
  const TIcContentModel* model = dtd.doctype->getElementDecl("a")->contentModel();
  int groups = 0;
  while (model && !model->IsLeaf()) {
    ++groups;
    model = static_cast<const TIcContentModel*>(model->particles().firstNode());
  }
  EXPECT_EQ(groups, depth);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->nodeName(), "b");
}

struct DuplicateCase {
  const char* name;
  const char* model;
};

class MixedDuplicateTest : public ::testing::TestWithParam<DuplicateCase> {};

// A repeated name in a mixed model comes out as a DOM exception carrying DUPLICATE_MIXED_NAME. The
// second case shows names are compared without regard to letter case, b against B.
TEST_P(MixedDuplicateTest, RaisesTheDuplicateError) {
  test::TDTDDocument dtd;
  try {
    dtd.Read(std::string("<!ELEMENT a ") + GetParam().model + ">");
    FAIL() << "no error";
  } catch (const EIcDOMException& error) {
    EXPECT_EQ(error.Code(), DOMCode::DUPLICATE_MIXED_NAME);
    EXPECT_EQ(error.Message(), "Duplicate typesdeclaration is not allowed in mixed content.");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MixedDuplicateTest,
                         ::testing::Values(DuplicateCase{"SameName", "(#PCDATA|b|b)*"},
                                           DuplicateCase{"LetterCaseIgnored", "(#PCDATA|b|c|B)*"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The duplicate check is only for mixed models. A hand-built Children model takes b twice and
// keeps both particles. It defaults to occurring once, with the content-particle node type.
TEST(ContentModelTest, ChildrenModelsMayRepeatNames) {
  TIcContentModel model(TContentKind::Children, nullptr);
  model.AddNamedParticle("b", Occurrence::Once);
  model.AddNamedParticle("b", Occurrence::Once);
  EXPECT_EQ(model.particles().length(), 2);
  EXPECT_EQ(model.occurrence(), Occurrence::Once);
  EXPECT_EQ(model.nodeType(), NodeType::ContentParticle);
}

}  // namespace
}  // namespace tessaro::xml
