/*
 * Checks TContentModelAnalyzer::Matches against a table of DTD content models for an element r and
 * the child sequences it should or should not accept. Each row is made into a small document,
 * parsed, and the analyzer is run on the parsed root with the parsed declaration of r, so the
 * table fixes how the analyzer reads sequences, choices, occurrence marks and letter case. It
 * matches greedily and never backtracks: (a?,a) rejects a single a. A final test builds a model by
 * hand to cover a separator that is neither ',' nor '|'.
 */
#include "xml/validation/content_model_analyzer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xml/dtd/content_model.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/reader/xml_parser_test_support.h"

namespace tessaro::xml {
namespace {

// name labels the test; children is read one character at a time, each becoming an empty child
// element.
struct MatchCase {
  const char* name;
  const char* model;     // the content model of r
  const char* children;  // child element names, one letter each
  bool matches;
};

class ContentModelAnalyzerTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ContentModelAnalyzerTest, MatchesTheChildren) {
  const MatchCase& c = GetParam();
  // For model (a,b) and children "ab", the text becomes <!DOCTYPE r [<!ELEMENT r
  // (a,b)>]><r><a/><b/></r>.
  std::string text = std::string("<!DOCTYPE r [<!ELEMENT r ") + c.model + ">]><r>";
  for (const char* child = c.children; *child; ++child) text += std::string("<") + *child + "/>";
  text += "</r>";
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  // The parser's own validity findings are not looked at; only the model it stored is used.
  ASSERT_TRUE(test::ParseText(parser, text, document));
  const TIcElementDecl* declaration = document->doctype()->getElementDecl("r");
  ASSERT_NE(declaration, nullptr);
  ASSERT_NE(declaration->contentModel(), nullptr);
  EXPECT_EQ(TContentModelAnalyzer(*document->documentElement()).Matches(*declaration->contentModel()),
            c.matches);
}

// Several rows fix the analyzer's reading of a choice: (a|b) accepts "ab" yet rejects "ba", while
// (a|b)* accepts both orders.
const MatchCase kCases[] = {
    {"sequence_whole", "(a,b)", "ab", true},
    {"sequence_missing_its_end", "(a,b)", "a", false},
    {"sequence_with_a_child_left_over", "(a,b)", "abb", false},
    {"choice_takes_each_alternative_in_turn", "(a|b)", "ab", true},
    {"choice_in_the_other_order", "(a|b)", "ba", false},
    {"repeated_choice_in_the_other_order", "(a|b)*", "ba", true},
    {"choice_of_one", "(a|b)", "b", true},
    {"choice_of_none", "(a|b)", "", false},
    {"optional_absent", "(a?,b)", "b", true},
    {"no_backtracking_into_an_optional", "(a?,a)", "a", false},
    {"one_or_more_needs_one", "(a+)", "", false},
    {"one_or_more_takes_all", "(a+,b)", "aaab", true},
    {"zero_or_more_of_a_group", "(a,(b|c)*,d?)", "acbcd", true},
    {"names_ignore_letter_case", "(A,B)", "ab", true},
    {"repeated_optional_stops_when_nothing_is_consumed", "(a?)*", "", true},
    {"repeated_optional_takes_what_is_there", "(a?)*", "aa", true},
    {"repeated_empty_repetition_stops", "((a*)+)", "", true},
    {"repeated_empty_repetition_leaves_a_stranger", "((a*)+)", "aab", false},
    {"repeated_choice_of_leaves_in_any_order", "(a|b|c)*", "cbaab", true},
    {"choice_of_leaves_takes_a_name_again_at_a_later_leaf", "(a|b|a)", "aa", true},
    {"choice_of_leaves_gives_no_earlier_leaf_back", "(a|b)", "bb", false},
    {"choice_of_leaves_ignores_letter_case", "(A|B)*", "bab", true},
    {"choice_with_an_optional_leaf_matches_empty", "(a|b?)", "", true},
    {"choice_with_a_group_takes_it_in_turn", "(a|(b,c))", "abc", true},
};
INSTANTIATE_TEST_SUITE_P(Rows, ContentModelAnalyzerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The element and model are built directly, so no parser sits between the test and the analyzer.
TEST(ContentModelAnalyzerTest, AGroupWithAnUnknownSeparatorMatchesNothing) {
  TIcXMLDocument document;
  auto element = std::make_unique<TIcXMLElement>("r", &document);
  element->appendChild(std::make_unique<TIcXMLElement>("a", &document));
  TIcContentModel model(TContentKind::Children, &document);
  model.AddNamedParticle("a", Occurrence::Once);
  // With the default separator the single named particle matches the single child a.
  EXPECT_TRUE(TContentModelAnalyzer(*element).Matches(model));
  model.SetSeparator('&');
  // The same model and children stop matching once the separator is '&'.
  EXPECT_FALSE(TContentModelAnalyzer(*element).Matches(model));
}

}  // namespace
}  // namespace tessaro::xml
