// The scanners on raw text: token streams, lexical errors with their lines, and input that
// crosses the input buffer's half boundaries.

#include "xml/lexer/lex_analyzer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "xml/lexer/lex_test_driver.h"

namespace tessaro::xml {
namespace {

using test::ScanAll;
using test::TScanner;
using test::TTestAnalyzer;
using Tokens = std::vector<std::string>;

// Templated on gtest's parameter info so every row type with a label field can share it. Bytes
// that are not letters or digits become '_' to form valid parameter names.
template <typename Info>
std::string RowName(const Info& info) {
  std::string name = info.param.label;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// --- token streams ---

struct StreamCase {
  const char* label;
  // The scanner state the analyzer starts in.
  TScanner scanner;
  // Whether the root element counts as already open. With it set, character data between tags
  // comes back as text tokens. With it clear, as the white-space row shows, spaces between tags
  // give no token even after "<a>".
  bool rootStarted;
  std::string input;
  // Tokens in the form ScanAll returns them, always ending with "end".
  Tokens expected;
};
// gtest prints a parameter through a matching PrintTo overload, so failure messages show just the
// row label instead of the raw input bytes.
void PrintTo(const StreamCase& row, std::ostream* out) { *out << row.label; }

class TokenStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(TokenStreamTest, Scans) {
  const StreamCase& row = GetParam();
  TTestAnalyzer lexer(row.input, row.scanner, row.rootStarted);
  EXPECT_EQ(ScanAll(lexer), row.expected);
}

// Prolog keywords come back normalised ("<?XML" as "<?xml", "<!doctype" as "<!DOCTYPE").
// "<?xml-stylesheet" gives a plain "<?" and a name, because the hyphen after xml makes it an
// ordinary PI target. Literal tokens drop their quotes. An unquoted value such as 1 in a tag comes
// back as single-byte char tokens. The UTF-8 byte-order mark is read as a name byte 0xEF followed
// by two single characters. In the CDATA row, "x<y]]]>" ends at the last "]]>", keeping one ']' in
// the text.
INSTANTIATE_TEST_SUITE_P(
    Document, TokenStreamTest,
    ::testing::Values(
        StreamCase{"prolog keywords in any letter case",
                   TScanner::Document,
                   false,
                   "<?XML version=\"1.0\"?>\n<!doctype a SYSTEM \"a.dtd\">",
                   {"<?xml", "name(version)", "char(=)", "lit(1.0)", "?>", "<!DOCTYPE", "name(a)",
                    "name(SYSTEM)", "lit(a.dtd)", ">", "end"}},
        StreamCase{"xml-stylesheet opens a processing instruction",
                   TScanner::Document,
                   false,
                   "<?xml-stylesheet href=\"s.css\"?>",
                   {"<?", "name(xml-stylesheet)", "name(href)", "char(=)", "lit(s.css)", "?>", "end"}},
        StreamCase{
            "start tag with attributes",
            TScanner::Document,
            true,
            "<a x='1' y=\"2\"/>",
            {"<", "name(a)", "name(x)", "char(=)", "lit(1)", "name(y)", "char(=)", "lit(2)", "/>", "end"}},
        StreamCase{"character data keeps ]]> > and references",
                   TScanner::Document,
                   true,
                   "<a> x &amp; ]]> > y </a>\n",
                   {"<", "name(a)", ">", "text( x &amp; ]]> > y )", "</", "name(a)", ">", "text(\n)", "end"}},
        StreamCase{"white space before the root is skipped",
                   TScanner::Document,
                   false,
                   " \t\r\n<a> <b/> </a>",
                   {"<", "name(a)", ">", "<", "name(b)", "/>", "</", "name(a)", ">", "end"}},
        StreamCase{"text mode ends at markup and starts after it",
                   TScanner::Document,
                   true,
                   "<a>\n<!--c-->\n<?p?>\n</a>",
                   {"<", "name(a)", ">", "text(\n)", "<!--", "text(c)", "-->", "text(\n)", "<?", "name(p)",
                    "?>", "text(\n)", "</", "name(a)", ">", "end"}},
        StreamCase{"CDATA section in any letter case",
                   TScanner::Document,
                   true,
                   "<a><![cdata[x<y]]]></a>",
                   {"<", "name(a)", ">", "<![CDATA[", "text(x<y])", "]]>", "</", "name(a)", ">", "end"}},
        StreamCase{"comment: runs of spaces become one",
                   TScanner::Document,
                   false,
                   "<!-- a   b -->",
                   {"<!--", "text( a b )", "-->", "end"}},
        StreamCase{"comment: line breaks are removed",
                   TScanner::Document,
                   false,
                   "<!--one\r\ntwo\nthree-->",
                   {"<!--", "text(onetwothree)", "-->", "end"}},
        StreamCase{"comment: a space after a removed break folds",
                   TScanner::Document,
                   false,
                   "<!--a \n b-->",
                   {"<!--", "text(a b)", "-->", "end"}},
        StreamCase{"comment: single hyphens stay",
                   TScanner::Document,
                   false,
                   "<!--a-b- c-->",
                   {"<!--", "text(a-b- c)", "-->", "end"}},
        StreamCase{"literals keep the other quote and line feeds",
                   TScanner::Document,
                   false,
                   "<a x=\"it's\n'q'\" y='say \"hi\"'>",
                   {"<", "name(a)", "name(x)", "char(=)", "lit(it's\n'q')", "name(y)", "char(=)",
                    "lit(say \"hi\")", ">", "end"}},
        StreamCase{"single bytes in a tag",
                   TScanner::Document,
                   true,
                   "<a b=1 @>",
                   {"<", "name(a)", "name(b)", "char(=)", "char(1)", "char(@)", ">", "end"}},
        StreamCase{"UTF-8 byte-order mark is read as characters",
                   TScanner::Document,
                   false,
                   "\xEF\xBB\xBF<a/>",
                   {"name(\xEF)", "char(\xBB)", "char(\xBF)", "<", "name(a)", "/>", "end"}}),
    [](const auto& info) { return RowName(info); });

// "<![INCLUDE[" gives "<![", a name and '[', not the CDATA token. Declaration and keyword
// spellings are upper-cased ("#pcdata" as "#PCDATA", "#Fixed" as "#FIXED"). A word starting with a
// digit or '.' comes back as an nmtoken rather than a name. A lone ']' is a char token, while
// "]]>" is its own token.
INSTANTIATE_TEST_SUITE_P(
    DTD, TokenStreamTest,
    ::testing::Values(
        StreamCase{"conditional section opening",
                   TScanner::DTD,
                   false,
                   "<![INCLUDE[",
                   {"<![", "name(INCLUDE)", "char([)", "end"}},
        StreamCase{"declarations and keywords in any letter case",
                   TScanner::DTD,
                   false,
                   "<!element a (#pcdata|b)*>\n<!ATTLIST a x CDATA #implied y CDATA #Fixed \"v\">",
                   {"<!ELEMENT", "name(a)",     "char(()",   "#PCDATA", "char(|)", "name(b)",     "char())",
                    "char(*)",   ">",           "<!ATTLIST", "name(a)", "name(x)", "name(CDATA)", "#IMPLIED",
                    "name(y)",   "name(CDATA)", "#FIXED",    "lit(v)",  ">",       "end"}},
        StreamCase{
            "names and name tokens",
            TScanner::DTD,
            false,
            "(1a|.b|c)",
            {"char(()", "nmtoken(1a)", "char(|)", "nmtoken(.b)", "char(|)", "name(c)", "char())", "end"}},
        StreamCase{"entity and notation declarations",
                   TScanner::DTD,
                   false,
                   "<!ENTITY % e 'x'><!notation n PUBLIC \"p\">",
                   {"<!ENTITY", "char(%)", "name(e)", "lit(x)", ">", "<!NOTATION", "name(n)", "name(PUBLIC)",
                    "lit(p)", ">", "end"}},
        StreamCase{"brackets", TScanner::DTD, false, "] ]]>", {"char(])", "]]>", "end"}}),
    [](const auto& info) { return RowName(info); });

// Leading spaces are skipped, and "-x" after '|' comes back as an nmtoken.
INSTANTIATE_TEST_SUITE_P(ContentModel, TokenStreamTest,
                         ::testing::Values(StreamCase{"children",
                                                      TScanner::ContentModel,
                                                      false,
                                                      " ( a , b )* >",
                                                      {"char(()", "name(a)", "char(,)", "name(b)", "char())",
                                                       "char(*)", ">", "end"}},
                                           StreamCase{"mixed with a name token",
                                                      TScanner::ContentModel,
                                                      false,
                                                      "(#PCDATA|-x)",
                                                      {"char(()", "#PCDATA", "char(|)", "nmtoken(-x)",
                                                       "char())", "end"}}),
                         [](const auto& info) { return RowName(info); });

// '=' read as character data must not change the token given to the later '=' inside the tag,
// which still comes back as char(=).
TEST(TokenStreamTest, SignKeepsItsCodeAfterEqualCharacterData) {
  TTestAnalyzer lexer("<a>=</a><b x='1'>", TScanner::Document, true);
  const Tokens tokens = ScanAll(lexer);
  EXPECT_EQ(tokens, (Tokens{"<", "name(a)", ">", "text(=)", "</", "name(a)", ">", "<", "name(b)", "name(x)",
                            "char(=)", "lit(1)", ">", "end"}));
}

TEST(TokenStreamTest, KeywordCodes) {
  TTestAnalyzer lexer("#PCDATA #REQUIRED #IMPLIED #FIXED", TScanner::DTD);
  // The four keywords are expected to give the consecutive codes 272 to 275, in the order written.
  for (const int code : {272, 273, 274, 275}) {
    lexer.NextToken();
    EXPECT_EQ(lexer.Token().Code, code);
  }
}

// After the end token, further calls keep returning kTokEndOfInput and ReadChar keeps returning
// '\0'. The line count must not move, so the trailing line feed is counted only once.
TEST(TokenStreamTest, EndOfInputIsSticky) {
  TTestAnalyzer lexer("<a>\n", TScanner::Document, false);
  ScanAll(lexer);
  const int line = lexer.Line();
  for (int i = 0; i < 3; ++i) {
    lexer.NextToken();
    EXPECT_EQ(lexer.Token().Code, kTokEndOfInput);
    EXPECT_EQ(lexer.ReadChar(), '\0');
  }
  EXPECT_EQ(lexer.Line(), line);
}

// --- lexical errors ---

struct ErrorCase {
  const char* label;
  TScanner scanner;
  bool rootStarted;
  std::string input;
  // The exact message text carried by EIcXMLParserError.
  std::string message;
  // The line where the error is reported, starting from 1.
  int line;
};
void PrintTo(const ErrorCase& row, std::ostream* out) { *out << row.label; }

class LexErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LexErrorTest, RaisesWithMessageAndLine) {
  const ErrorCase& row = GetParam();
  TTestAnalyzer lexer(row.input, row.scanner, row.rootStarted);
  // Set before scanning so the thrown error carries it as FileName.
  lexer.SetSourceName("in.xml");
  try {
    ScanAll(lexer);
    FAIL() << "no error";
  } catch (const EIcXMLParserError& e) {
    EXPECT_EQ(e.Message(), row.message);
    EXPECT_EQ(e.Line(), row.line);
    EXPECT_EQ(e.FileName(), "in.xml");
  }
}

// A quoted fragment holds the text read up to the point of failure, such as "<!-x" or "<!FOOBAR
// x". "#PCDOTA" starts with a known keyword letter, so the whole word is read and then refused as
// unsupported. "#XYZ" fails at its first letter, so only "#X" is quoted.
INSTANTIATE_TEST_SUITE_P(Markup, LexErrorTest,
                         ::testing::Values(ErrorCase{"lone hyphen in a tag", TScanner::Document, false,
                                                     "<a - >", "Illegal occurence of : \"--\".", 1},
                                           ErrorCase{"slash not followed by >", TScanner::Document, false,
                                                     "<a / >", "Illegal occurence of : \"/\".", 1},
                                           ErrorCase{"]] not followed by >", TScanner::DTD, false, "]]]",
                                                     "Illegal occurence of : \"]]\".", 1},
                                           ErrorCase{"comment opened with one hyphen", TScanner::Document,
                                                     false, "<!-x-->",
                                                     "Wrong declaration (comment?): \"<!-x\".", 1},
                                           ErrorCase{"unknown declaration", TScanner::Document, false,
                                                     "<!FOOBAR x>", "Wrong declaration: \"<!FOOBAR x\".", 1},
                                           ErrorCase{"declaration cut by the end", TScanner::DTD, false,
                                                     "<!DOC", "Wrong declaration: \"<!DOC\".", 1},
                                           ErrorCase{"unsupported keyword", TScanner::DTD, false, "#PCDOTA",
                                                     "Unsupported keyword: \"#PCDOTA\".", 1},
                                           ErrorCase{"unknown keyword letter", TScanner::ContentModel, false,
                                                     "#XYZ", "Wrong declaration: \"#X\".", 1}),
                         [](const auto& info) { return RowName(info); });

INSTANTIATE_TEST_SUITE_P(
    Bodies, LexErrorTest,
    ::testing::Values(ErrorCase{"double hyphen inside a comment", TScanner::Document, false,
                                "<!-- a -- b -->", "Comment contains wrong entry \"--\"", 1},
                      ErrorCase{"comment ended by three hyphens", TScanner::DTD, false, "<!-- a --->",
                                "Comment contains wrong entry \"--\"", 1},
                      ErrorCase{"double hyphen after line feeds", TScanner::Document, false, "<!--\n\n-- -->",
                                "Comment contains wrong entry \"--\"", 3},
                      ErrorCase{"unterminated comment", TScanner::Document, false, "<!-- abc",
                                "Comment does not have a matching end-tag.", 1},
                      ErrorCase{"comment cut after its hyphens", TScanner::Document, false, "<!-- abc --",
                                "Comment does not have a matching end-tag.", 1},
                      ErrorCase{"unterminated CDATA", TScanner::Document, true, "<a><![CDATA[abc]]",
                                "CDSection does not have a matching end-tag.", 1},
                      ErrorCase{"unterminated literal", TScanner::Document, false, "<a x=\"abc",
                                "Unexpected end of file.", 1},
                      ErrorCase{"unterminated literal over lines", TScanner::DTD, false, "'a\nb\n",
                                "Unexpected end of file.", 3},
                      ErrorCase{"text at the end of input", TScanner::Document, true, "<a>abc",
                                "Unexpected end of file.", 1}),
    [](const auto& info) { return RowName(info); });

INSTANTIATE_TEST_SUITE_P(
    Lines, LexErrorTest,
    ::testing::Values(ErrorCase{"line feeds after tags", TScanner::Document, false, "<a>\n<b>\n\n<c - >",
                                "Illegal occurence of : \"--\".", 4},
                      ErrorCase{"line feeds in text", TScanner::Document, true, "<a>\nx\n</a>\n<b / >",
                                "Illegal occurence of : \"/\".", 4},
                      ErrorCase{"line feed ending a name counts once", TScanner::Document, false, "<a\n- >",
                                "Illegal occurence of : \"--\".", 2},
                      ErrorCase{"line feeds read ahead after <![ count once", TScanner::DTD, false,
                                "<![\n\n\n\n\n\n\n-x", "Illegal occurence of : \"--\".", 8},
                      ErrorCase{"line feeds in a literal", TScanner::Document, false, "<a x='\n\n' / >",
                                "Illegal occurence of : \"/\".", 3},
                      ErrorCase{"line feeds in a comment", TScanner::DTD, false, "<!--\n\n-->\n#Q",
                                "Wrong declaration: \"#Q\".", 4},
                      ErrorCase{"line feeds in a CDATA section", TScanner::Document, true,
                                "<a><![CDATA[\n\n]]></a / >", "Illegal occurence of : \"/\".", 3}),
    [](const auto& info) { return RowName(info); });

TEST(LexInputTest, Utf16ByteOrderMarkIsRefused) {
  for (const std::string bom : {"\xFF\xFE<a/>", "\xFE\xFF<a/>"}) {
    try {
      TTestAnalyzer lexer(bom);
      FAIL() << "accepted";
    } catch (const EIcXMLParserError& e) {
      EXPECT_EQ(e.Message(), "16-bit documents are not supported in this version of XMLParser.");
      EXPECT_EQ(e.Line(), 0);
      EXPECT_EQ(e.FileName(), "");
    }
  }
}

// --- the input buffer's half boundaries ---

constexpr int kHalf = TInputBuffer::kHalfSize;

// Markup whose scanning steps back (xml-stylesheet, "<![" not CDATA, bodies before their ends).
const std::string kBoundarySample =
    "<?xml-stylesheet href=\"s\"?><![CDATA[a]]]><!-- c  d --><!doctype d><?XML version=\"1.0\"?>"
    "<![INCLUDE[<name attr='v'/><!ENTITY e \"x\n\">";

// Reference tokens from the sample with no padding, compared against each padded run.
Tokens SampleTokens() {
  TTestAnalyzer lexer(kBoundarySample);
  return ScanAll(lexer);
}

class BoundaryTest : public ::testing::TestWithParam<int> {};

// Leading spaces shift the sample across a half boundary and are skipped before the first markup,
// so the tokens must match the reference. The single line feed in the ENTITY literal leaves the
// count at 2.
TEST_P(BoundaryTest, TokensAcrossTheBoundaryAreUnchanged) {
  static const Tokens expected = SampleTokens();
  const int pad = GetParam();
  TTestAnalyzer lexer(std::string(static_cast<std::size_t>(pad), ' ') + kBoundarySample);
  EXPECT_EQ(ScanAll(lexer), expected) << "padding " << pad;
  EXPECT_EQ(lexer.Line(), 2);
}

// Every byte of the sample in turn lies on the first boundary; the start of the sample on the
// second, where the position wraps to the first half again.
INSTANTIATE_TEST_SUITE_P(FirstHalf, BoundaryTest,
                         ::testing::Range(kHalf - static_cast<int>(kBoundarySample.size()) - 1, kHalf + 2));
// Range excludes its end, so the padding runs from twelve bytes before the second boundary through
// 2 * kHalf + 1.
INSTANTIATE_TEST_SUITE_P(SecondHalf, BoundaryTest, ::testing::Range(2 * kHalf - 12, 2 * kHalf + 2));

// Content the scanners take in runs (text, names, literals, CDATA bodies), line feeds in each,
// and text ending at a step back; read in text mode, each byte in turn on a boundary.
const std::string kContentSample =
    "<record kind='a\nb' n=\"3\">first\nline<![CDATA[p\nq]]]]>x<name-with.dots/>tail\n</record>";

class ContentBoundaryTest : public ::testing::TestWithParam<int> {};

TEST_P(ContentBoundaryTest, RunsAcrossTheBoundaryGiveTheSameTokensAndLines) {
  static const Tokens expected = [] {
    TTestAnalyzer lexer(kContentSample, TScanner::Document, true);
    return ScanAll(lexer);
  }();
  TTestAnalyzer lexer(std::string(static_cast<std::size_t>(GetParam()), ' ') + kContentSample,
                      TScanner::Document, true);
  EXPECT_EQ(ScanAll(lexer), expected) << "padding " << GetParam();
  EXPECT_EQ(lexer.Line(), 5);
}

// The range is sized so every byte of the sample in turn falls on the first boundary.
INSTANTIATE_TEST_SUITE_P(FirstHalf, ContentBoundaryTest,
                         ::testing::Range(kHalf - static_cast<int>(kContentSample.size()) - 1, kHalf + 2));
// The same sweep over the second boundary, where the position wraps back to the first half.
INSTANTIATE_TEST_SUITE_P(SecondHalf, ContentBoundaryTest,
                         ::testing::Range(2 * kHalf - static_cast<int>(kContentSample.size()) - 1,
                                          2 * kHalf + 2));

// The 14 tokens are "<", a, ">", the text, "<", the long name, "/>", "<![CDATA[", the CDATA text,
// "]]>", "</", a, ">" and "end". The indices checked pick out the long runs and the CDATA end.
TEST(BoundaryTest, LongTokensSpanSeveralHalves) {
  const std::string text(300000, 'x');
  const std::string name(250000, 'n');
  TTestAnalyzer lexer("<a>" + text + "<" + name + "/><![CDATA[" + text + "]]></a>", TScanner::Document, true);
  const Tokens tokens = ScanAll(lexer);
  ASSERT_EQ(tokens.size(), 14u);
  EXPECT_EQ(tokens[3], "text(" + text + ")");
  EXPECT_EQ(tokens[5], "name(" + name + ")");
  EXPECT_EQ(tokens[8], "text(" + text + ")");
  EXPECT_EQ(tokens[9], "]]>");
}

TEST(BoundaryTest, LinesCountedAcrossHalves) {
  std::string text;
  for (int i = 0; i < 50000; ++i) text += "line\n";  // 250000 bytes
  TTestAnalyzer lexer("<a>" + text + "</a><b / >", TScanner::Document, true);
  try {
    ScanAll(lexer);
    FAIL() << "no error";
  } catch (const EIcXMLParserError& e) {
    EXPECT_EQ(e.Line(), 50001);
  }
}

}  // namespace
}  // namespace tessaro::xml
