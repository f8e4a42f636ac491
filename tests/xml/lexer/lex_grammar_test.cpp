// Matching, parameter-entity references, the shared grammar pieces and the hand-over of the
// lexer state between parsers.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "xml/lexer/lex_analyzer.h"
#include "xml/lexer/lex_test_driver.h"

namespace tessaro::xml {
namespace {

using test::Describe;
using test::ScanAll;
using test::TProduced;
using test::TScanner;
using test::TTestAnalyzer;
using Tokens = std::vector<std::string>;

// Turns a row's label into a name gtest accepts by replacing every byte that is not a letter or
// digit with '_', so "wrong code" becomes "wrong_code"; the cast to unsigned char keeps
// std::isalnum defined for bytes above 127.
template <typename Info>
std::string RowName(const Info& info) {
  std::string name = info.param.label;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Runs action on a lexer that has read its first token; returns the error message, or "" when
// none was raised.
std::string ErrorOf(TTestAnalyzer& lexer, const std::function<void(TTestAnalyzer&)>& action) {
  // The first token is read inside the try, so an error raised while scanning it is reported like
  // one raised by the action; any exception other than EIcXMLParserError is not caught here and
  // fails the test.
  try {
    lexer.NextToken();
    action(lexer);
  } catch (const EIcXMLParserError& e) {
    return e.Message();
  }
  return "";
}

// --- matching ---

struct MatchCase {
  const char* label;
  TScanner scanner;
  std::string input;
  // Called with the lexer already standing on its first token, as ErrorOf arranges.
  std::function<void(TTestAnalyzer&)> action;
  std::string message;  // "" when the match succeeds
  std::string next;     // the token after a successful match
};
// Lets gtest print a failing row as its label instead of dumping the struct's bytes.
void PrintTo(const MatchCase& row, std::ostream* out) { *out << row.label; }

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

// The following token is checked only when no error is expected, because after a throw the test
// makes no claim about where the lexer stopped.
TEST_P(MatchTest, MatchesOrRaises) {
  const MatchCase& row = GetParam();
  TTestAnalyzer lexer(row.input, row.scanner);
  EXPECT_EQ(ErrorOf(lexer, row.action), row.message);
  if (row.message.empty()) {
    EXPECT_EQ(Describe(lexer.Token()), row.next);
  }
}

// Each row shows that a match consumes the current token and leaves its successor current: in
// "code", "a b" starts on name(a), and Match(kTokName) leaves name(b). MatchText ignores letter
// case, MatchEither takes either code, and the Document variants report an empty input as
// "Unexpected end of file." rather than as an illegal occurrence.
INSTANTIATE_TEST_SUITE_P(
    Forms, MatchTest,
    ::testing::Values(
        MatchCase{"code", TScanner::DTD, "a b", [](auto& l) { l.Match(kTokName); }, "", "name(b)"},
        MatchCase{"wrong code", TScanner::DTD, "<a", [](auto& l) { l.Match(kTokName); },
                  "Illegal occurence of \"<\"", ""},
        MatchCase{"text in any letter case", TScanner::DTD, "SYSTEM 'x'",
                  [](auto& l) { l.MatchText("system"); }, "", "lit(x)"},
        MatchCase{"wrong text", TScanner::DTD, "PUBLIC", [](auto& l) { l.MatchText("SYSTEM"); },
                  "Illegal occurence of \"PUBLIC\"", ""},
        MatchCase{"either code", TScanner::DTD, "a >", [](auto& l) { l.MatchEither(kTokLiteral, kTokName); },
                  "", ">"},
        MatchCase{"document: wrong code", TScanner::Document, "<a",
                  [](auto& l) { l.MatchInDocument(kTokTagClose); }, "Illegal occurence of \"<\"", ""},
        MatchCase{"document: end of input", TScanner::Document, "",
                  [](auto& l) { l.MatchTextInDocument(""); }, "Unexpected end of file.", ""},
        MatchCase{"document: either", TScanner::Document, "/> x",
                  [](auto& l) { l.MatchEitherInDocument(kTokTagClose, kTokEmptyTagClose); }, "", "name(x)"}),
    [](const auto& info) { return RowName(info); });

// --- parameter-entity references ---

TEST(ParameterEntityTest, ReplacementTextComesFirstThenTheInputGoesOn) {
  // The second NextToken leaves "%" current; the expansion replaces the whole "%p;" reference with
  // the first token of "a 'b'". PreviousToken still reports x, so the reference itself never
  // becomes the previous token, and after "'b'" reading continues with the input's " >".
  TTestAnalyzer lexer("x %p; >", TScanner::DTD);
  lexer.entities = {{"p", "a 'b'"}};
  lexer.NextToken();
  lexer.NextToken();
  ASSERT_EQ(Describe(lexer.Token()), "char(%)");
  lexer.ExpandParameterEntity();
  EXPECT_EQ(Describe(lexer.Token()), "name(a)");
  EXPECT_EQ(Describe(lexer.PreviousToken()), "name(x)");
  EXPECT_TRUE(lexer.ReadingReplacementText());
  EXPECT_EQ(ScanAll(lexer), (Tokens{"lit(b)", ">", "end"}));
  EXPECT_FALSE(lexer.ReadingReplacementText());
}

// Accepts receives the '%' code and still returns true: it expands the reference first and then
// tests the token it finds, name(a). The second call, on a name that is not a literal, returns
// false.
TEST(ParameterEntityTest, AcceptsAndExpandingMatchExpandFirst) {
  TTestAnalyzer accepts("%p; x", TScanner::DTD);
  accepts.entities = {{"p", "a"}};
  accepts.NextToken();
  EXPECT_TRUE(accepts.Accepts(accepts.Token().Code, kTokName));
  EXPECT_EQ(Describe(accepts.Token()), "name(a)");
  EXPECT_FALSE(accepts.Accepts(accepts.Token().Code, kTokLiteral));

  TTestAnalyzer acceptsText("%p;", TScanner::DTD);
  acceptsText.entities = {{"p", "EMPTY"}};
  acceptsText.NextToken();
  EXPECT_TRUE(acceptsText.AcceptsText(acceptsText.Token().Text, "empty"));

  // ExpandAndMatch expands "%p;" to name(a), matches it and leaves the input's x current.
  TTestAnalyzer match("%p; x", TScanner::DTD);
  match.entities = {{"p", "a"}};
  match.NextToken();
  match.ExpandAndMatch(kTokName);
  EXPECT_EQ(Describe(match.Token()), "name(x)");
}

TEST(ParameterEntityTest, UndeclaredAndNestedReferencesAreRefused) {
  TTestAnalyzer undeclared("\n%q;", TScanner::DTD);
  try {
    undeclared.NextToken();
    undeclared.ExpandParameterEntity();
    FAIL();
  } catch (const EIcXMLParserError& e) {
    EXPECT_EQ(e.Message(), "Can't retrieve parameter entity value. Entity \"q\" is not declared.");
    EXPECT_EQ(e.Line(), 2);
  }
  // The replacement text "%p;" holds a reference itself; expanding it while the first replacement
  // text is still being read raises instead of recursing.
  TTestAnalyzer nested("%p;", TScanner::DTD);
  nested.entities = {{"p", "%p;"}};
  EXPECT_EQ(ErrorOf(nested,
                    [](auto& l) {
                      l.ExpandParameterEntity();
                      l.ExpandParameterEntity();
                    }),
            "Parameter entity reference \"p\" inside a parameter entity value is not supported.");
}

TEST(ParameterEntityTest, StepBackOverTheEndOfTheReplacementText) {
  // The name runs on from the replacement text into the input; pushing it back and reading
  // again must give the same name.
  TTestAnalyzer name("%p;cd >", TScanner::DTD);
  // The replacement "ab" and the input's "cd" scan as a single name; after PushBackToken,
  // ScanAll's first NextToken must deliver that same name(abcd) again.
  name.entities = {{"p", "ab"}};
  name.NextToken();
  name.ExpandParameterEntity();
  EXPECT_EQ(Describe(name.Token()), "name(abcd)");
  name.PushBackToken();
  EXPECT_EQ(ScanAll(name), (Tokens{"name(abcd)", ">", "end"}));

  // "<![" reads six bytes ahead, two of the replacement text and four of the input.
  TTestAnalyzer lookahead("%p;AXYZ>", TScanner::DTD);
  lookahead.entities = {{"p", "<![CD"}};
  lookahead.NextToken();
  lookahead.ExpandParameterEntity();
  EXPECT_EQ(Describe(lookahead.Token()), "<![");
  // The "CD" left over from the replacement text joins "AXYZ" into one name, which shows the
  // six-byte lookahead consumed nothing past "<![".
  EXPECT_EQ(ScanAll(lookahead), (Tokens{"name(CDAXYZ)", ">", "end"}));
}

TEST(ParameterEntityTest, LineFeedsOfTheReplacementTextCount) {
  TTestAnalyzer lexer("%p;\n#Q", TScanner::DTD);
  lexer.entities = {{"p", "\n\na"}};
  EXPECT_EQ(ErrorOf(lexer,
                    [](auto& l) {
                      l.ExpandParameterEntity();
                      l.NextToken();
                    }),
            "Wrong declaration: \"#Q\".");
  EXPECT_EQ(lexer.Line(), 4);
}

// The input ends right after the reference, so matching name(a) advances onto end-of-input without
// raising; only a second Match, attempted on end-of-input, raises.
TEST(ParameterEntityTest, EndOfInputAfterTheReplacementText) {
  TTestAnalyzer lexer("%p;", TScanner::DTD);
  lexer.entities = {{"p", "a"}};
  lexer.NextToken();
  lexer.ExpandParameterEntity();
  lexer.Match(kTokName);  // the end of the input follows: no error yet
  EXPECT_EQ(lexer.Token().Code, kTokEndOfInput);
  EXPECT_EQ(ErrorOf(lexer, [](auto& l) { l.Match(kTokName); }), "Unexpected end of file.");
}

// --- grammar pieces ---

struct GrammarCase {
  const char* label;
  TScanner scanner;
  std::string input;
  std::function<void(TTestAnalyzer&)> action;
  std::string message;  // "" when accepted
  std::vector<TProduced> produced;
  std::string next;  // the current token afterwards, when accepted
};
void PrintTo(const GrammarCase& row, std::ostream* out) { *out << row.label; }

class GrammarTest : public ::testing::TestWithParam<GrammarCase> {};

// The produced records are compared even when an error is expected, because the pairs recorded
// before the error (such as the version in "version 1.1") are part of the expected result. Every
// row, accepted or not, must leave the lexer outside a processing-instruction body.
TEST_P(GrammarTest, ParsesOrRaises) {
  const GrammarCase& row = GetParam();
  TTestAnalyzer lexer(row.input, row.scanner);
  EXPECT_EQ(ErrorOf(lexer, row.action), row.message);
  EXPECT_EQ(lexer.produced, row.produced);
  if (row.message.empty()) {
    EXPECT_EQ(Describe(lexer.Token()), row.next);
  }
  EXPECT_FALSE(lexer.PIBody());
}

// These named actions are shared by several rows and, like every action, rely on ErrorOf having
// read the first token.
const auto kTextDecl = [](TTestAnalyzer& l) { l.ParseTextDecl(); };
const auto kExternalID = [](TTestAnalyzer& l) { l.ParseExternalID(); };
const auto kPI = [](TTestAnalyzer& l) { l.ParsePI(); };

// Pseudo-attributes are recorded as kind 2 under the requested name: "Version" in the input is
// recorded as "version". A different name returns false and leaves its token current, and the
// value must be a quoted literal.
INSTANTIATE_TEST_SUITE_P(
    PseudoAttribute, GrammarTest,
    ::testing::Values(GrammarCase{"read in any letter case",
                                  TScanner::Document,
                                  "Version = 'v' rest",
                                  [](auto& l) { EXPECT_TRUE(l.ParsePseudoAttribute("version")); },
                                  "",
                                  {{2, "version", "v"}},
                                  "name(rest)"},
                      GrammarCase{"another name is left alone",
                                  TScanner::Document,
                                  "encoding='x'",
                                  [](auto& l) { EXPECT_FALSE(l.ParsePseudoAttribute("version")); },
                                  "",
                                  {},
                                  "name(encoding)"},
                      GrammarCase{"value without quotes",
                                  TScanner::Document,
                                  "version=1.0",
                                  [](auto& l) { l.ParsePseudoAttribute("version"); },
                                  "Attribute value required or incorrect",
                                  {},
                                  ""},
                      GrammarCase{"no equals sign",
                                  TScanner::Document,
                                  "version 'x'",
                                  [](auto& l) { l.ParsePseudoAttribute("version"); },
                                  "Illegal occurence of \"x\"",
                                  {},
                                  ""}),
    [](const auto& info) { return RowName(info); });

// The version value keeps its blanks (" 1.0 ") and is accepted, while "1.1" and an all-blank value
// raise only after the version has been recorded. An encoding is required. The "not closed" row
// accepts an encoding without a version, and without "<?xml" the declaration is skipped and the
// current token stays.
INSTANTIATE_TEST_SUITE_P(
    TextDecl, GrammarTest,
    ::testing::Values(GrammarCase{"version and encoding",
                                  TScanner::DTD,
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!ELEMENT",
                                  kTextDecl,
                                  "",
                                  {{2, "version", "1.0"}, {2, "encoding", "UTF-8"}},
                                  "<!ELEMENT"},
                      GrammarCase{"version with blanks around",
                                  TScanner::DTD,
                                  "<?xml version=\" 1.0 \" encoding='e'?>",
                                  kTextDecl,
                                  "",
                                  {{2, "version", " 1.0 "}, {2, "encoding", "e"}},
                                  "end"},
                      GrammarCase{"version 1.1",
                                  TScanner::DTD,
                                  "<?xml version=\"1.1\" encoding='e'?>",
                                  kTextDecl,
                                  "Version declaration: version \"1.1\" is not supported.",
                                  {{2, "version", "1.1"}},
                                  ""},
                      GrammarCase{"blank version",
                                  TScanner::DTD,
                                  "<?xml version='  ' encoding='e'?>",
                                  kTextDecl,
                                  "Version declaration: version number required",
                                  {{2, "version", "  "}},
                                  ""},
                      GrammarCase{"no encoding",
                                  TScanner::DTD,
                                  "<?xml version=\"1.0\"?>",
                                  kTextDecl,
                                  "Encoding declaration required",
                                  {{2, "version", "1.0"}},
                                  ""},
                      GrammarCase{"not closed",
                                  TScanner::DTD,
                                  "<?xml encoding='e' x",
                                  kTextDecl,
                                  "Illegal occurence of \"x\"",
                                  {{2, "encoding", "e"}},
                                  ""},
                      GrammarCase{
                          "no declaration", TScanner::DTD, "<!ELEMENT", kTextDecl, "", {}, "<!ELEMENT"}),
    [](const auto& info) { return RowName(info); });

// System literals are recorded as kind 28 and public identifiers as kind 29, each with an empty
// value, and the keywords are accepted in any letter case. The unknown-keyword message is the only
// one here that ends in a period.
INSTANTIATE_TEST_SUITE_P(
    ExternalID, GrammarTest,
    ::testing::Values(
        GrammarCase{"system", TScanner::DTD, "SYSTEM 's' >", kExternalID, "", {{28, "s", ""}}, ">"},
        GrammarCase{"public and system in lower case",
                    TScanner::DTD,
                    "public 'p' \"s\">",
                    kExternalID,
                    "",
                    {{29, "p", ""}, {28, "s", ""}},
                    ">"},
        GrammarCase{
            "neither", TScanner::DTD, "FOO 's'", kExternalID, "Illegal occurence of \"FOO\".", {}, ""},
        GrammarCase{"system without literal",
                    TScanner::DTD,
                    "SYSTEM >",
                    kExternalID,
                    "Illegal occurence of \">\"",
                    {},
                    ""}),
    [](const auto& info) { return RowName(info); });

INSTANTIATE_TEST_SUITE_P(
    CommentAndPI, GrammarTest,
    ::testing::Values(
        GrammarCase{"comment",
                    TScanner::Document,
                    "<!-- a   b -->x",
                    [](auto& l) { l.ParseComment(); },
                    "",
                    {{5, " a b ", ""}},
                    "name(x)"},
        GrammarCase{"stylesheet instruction",
                    TScanner::Document,
                    "<?xml-stylesheet href=\"a.css\" type=\"text/css\"?>",
                    kPI,
                    "",
                    {{6, "xml-stylesheet", "href=\"a.css\" type=\"text/css\""}},
                    "end"},
        GrammarCase{"only the first space is skipped",
                    TScanner::Document,
                    "<?pi  two ?>",
                    kPI,
                    "",
                    {{6, "pi", " two "}},
                    "end"},
        GrammarCase{"body holding ? and >",
                    TScanner::DTD,
                    "<?pi a?b>c ?"
                    "?>",
                    kPI,
                    "",
                    {{6, "pi", "a?b>c ?"}},
                    "end"},
        GrammarCase{"unterminated",
                    TScanner::Document,
                    "<?pi abc ?",
                    kPI,
                    "PI does not have a matching end-tag.",
                    {},
                    ""},
        GrammarCase{
            "target not a name", TScanner::Document, "<?1 x?>", kPI, "Illegal occurence of \"1\"", {}, ""}),
    [](const auto& info) { return RowName(info); });

// The constructor's default Document scanner is used; two line feeds inside the instruction move
// the line from 1 to 3.
TEST(GrammarTest, LineFeedsInAProcessingInstructionCount) {
  TTestAnalyzer lexer("<?pi a\nb\n?>");
  lexer.NextToken();
  lexer.ParsePI();
  EXPECT_EQ(lexer.Line(), 3);
}

// --- state hand-over ---

TEST(AnalyzerStateTest, SubParserReadsOnAndHandsThePositionBack) {
  // The document lexer stops on the "[" that opens the internal subset. The DTD lexer has no
  // stream of its own and reads only through the restored state, which also carries the line and
  // the source name.
  TTestAnalyzer document("<!DOCTYPE a [\n<!ELEMENT b ANY>\n]>\n<a/>");
  document.SetSourceName("doc.xml");
  do document.NextToken();
  while (document.Token().Text != "[");

  TAnalyzerState state;
  document.SaveState(state);
  TTestAnalyzer dtd(TScanner::DTD);
  dtd.RestoreState(state);
  dtd.MatchText("[");
  Tokens declarations;
  while (dtd.Token().Text != "]") {
    declarations.push_back(Describe(dtd.Token()));
    dtd.NextToken();
  }
  EXPECT_EQ(declarations, (Tokens{"<!ELEMENT", "name(b)", "name(ANY)", ">"}));
  EXPECT_EQ(dtd.Line(), 3);
  EXPECT_EQ(dtd.SourceName(), "doc.xml");

  dtd.SaveState(state);
  document.RestoreState(state);
  document.MatchText("]");
  EXPECT_EQ(ScanAll(document), (Tokens{"<", "name(a)", "/>", "end"}));
  EXPECT_EQ(document.Line(), 4);
}

TEST(AnalyzerStateTest, ContentModelNameAfterEqualCharacterData) {
  // The text "b" is in the table as character data before the model names b.
  TTestAnalyzer document("<x>b</x>(b)", TScanner::Document, true);
  while (document.Token().Text != "x" || document.PreviousToken().Text != "</") document.NextToken();
  // Steps onto the closing ">" so that the saved state continues just before "(b)".
  document.NextToken();
  TAnalyzerState state;
  document.SaveState(state);
  TTestAnalyzer model(TScanner::ContentModel);
  model.RestoreState(state);
  EXPECT_EQ(ScanAll(model), (Tokens{"char(()", "name(b)", "char())", "end"}));
}

// Text mode together with an artificial ">" makes the leading "text" scan as character data, as it
// would after a start tag.
TEST(AnalyzerStateTest, ArtificialTokenAndTearDown) {
  TTestAnalyzer lexer("text<a/>", TScanner::Document, true);
  // An external entity's content is read as if it followed a start tag.
  lexer.SetTextMode(true);
  lexer.SetCurrentToken(lexer.MarkupToken(">"));
  EXPECT_EQ(lexer.Token().Code, kTokTagClose);
  EXPECT_EQ(ScanAll(lexer), (Tokens{"text(text)", "<", "name(a)", "/>", "end"}));
  // After TearDown the symbol table is gone and ReadChar yields '\0'; NextToken then throws
  // std::logic_error rather than a parser error.
  lexer.TearDown();
  EXPECT_EQ(lexer.SymTab(), nullptr);
  EXPECT_EQ(lexer.ReadChar(), '\0');
  EXPECT_THROW(lexer.NextToken(), std::logic_error);
}

}  // namespace
}  // namespace tessaro::xml
