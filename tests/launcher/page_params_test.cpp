/*
 * Tests how the launcher reads book settings from an HTML start page. This covers pulling one
 * variable's quoted value, converting separators and trimming, filling every parameter, checking
 * that the folio document and main movie exist, and loading a page from disk. The string functions
 * run on literal pages. CheckPageParams runs against ExistingFiles, a fake that reports only the
 * listed paths as present under a chosen path style. LoadPageParams uses real files that the
 * fixture writes.
 */
#include "launcher/page_params.h"

#include <gtest/gtest.h>

#include "launcher/fake_ports.h"
#include "support/temp_folder.h"

namespace tessaro::launcher {
namespace {

using test::ExistingFiles;

// gtest names allow only letters, digits and underscores, so every other character becomes an
// underscore.
std::string RowName(const char* label) {
  std::string s = label;
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

// A page text and the urlOfMain value ReadPageVariable should return, empty when none is found.
struct VariableCase {
  const char* label;
  std::string page;
  std::string value;  // of urlOfMain
};

class ReadPageVariableTest : public ::testing::TestWithParam<VariableCase> {};

TEST_P(ReadPageVariableTest, ReadsUrlOfMain) {
  // As the rows show, only the spaced form finds a value; a line written without blanks is passed
  // over.
  EXPECT_EQ(ReadPageVariable(GetParam().page, "urlOfMain=\"", "urlOfMain = \""), GetParam().value);
}

// The value runs from the opening quote to the closing quote, or without one to the line end,
// keeping trailing blanks but not the carriage return. The first matching line wins even inside a
// comment. The match is case sensitive and may end a longer name. The page is cut at its first NUL
// byte, so a UTF-16 page yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadPageVariableTest,
    ::testing::Values(VariableCase{"one blank on each side", "var urlOfMain = \"main.swf\";", "main.swf"},
                      VariableCase{"no blanks", "var urlOfMain=\"main.swf\";", ""},
                      VariableCase{"two blanks before", "var urlOfMain  = \"main.swf\";", ""},
                      VariableCase{"tabs around the equals sign", "var urlOfMain\t=\t\"main.swf\";", ""},
                      VariableCase{"longer name ending in the name", "var xurlOfMain = \"x.swf\";", "x.swf"},
                      VariableCase{"no closing quote runs to the line end",
                                   "urlOfMain = \"main.swf;  \r\nnext", "main.swf;  "},
                      VariableCase{"first qualifying line wins, comments too",
                                   "// urlOfMain = \"old.swf\"\nurlOfMain = \"new.swf\"", "old.swf"},
                      VariableCase{"line without the spaced form is passed over",
                                   "urlOfMain=\"a\"\nurlOfMain = \"b\"", "b"},
                      VariableCase{"name is case sensitive", "urlofmain = \"a.swf\"", ""},
                      VariableCase{"value keeps its raw bytes", "urlOfMain = \"d\xE9j\xC3\xA0 vu.swf\"",
                                   "d\xE9j\xC3\xA0 vu.swf"},
                      VariableCase{"first occurrence on the line", "urlOfMain = \"a\"; urlOfMain = \"b\"",
                                   "a"},
                      VariableCase{"utf16 page ends at its first nul",
                                   std::string("u\0r\0l\0", 6) + "urlOfMain = \"m\"", ""}),
    [](const auto& info) { return RowName(info.param.label); });

struct TrimCase {
  const char* label;
  std::string in;
  std::string url;
  std::string path;
};

class SlashesTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(SlashesTest, ReplacesThenTrims) {
  // ToUrlSlashes turns every backslash into a slash and ToPathBackslashes every slash into a
  // backslash, and both then trim the ends.
  EXPECT_EQ(ToUrlSlashes(GetParam().in), GetParam().url);
  EXPECT_EQ(ToPathBackslashes(GetParam().in), GetParam().path);
}

// Trimming cuts bytes up to and including the blank from both ends; 0x7F and bytes from 0xA0 up
// stay. In the last row, 0x1F and the blank are cut and only 0x7F is left.
INSTANTIATE_TEST_SUITE_P(
    Texts, SlashesTest,
    ::testing::Values(TrimCase{"mixed separators", "C:\\B/files\\m.swf", "C:/B/files/m.swf",
                               "C:\\B\\files\\m.swf"},
                      TrimCase{"blanks and controls trimmed", " \t\r\na/b\x01 ", "a/b", "a\\b"},
                      TrimCase{"high bytes are not trimmed", "\xA0x\xFF", "\xA0x\xFF", "\xA0x\xFF"},
                      TrimCase{"delete is not a control here", "\x1F \x7F", "\x7F", "\x7F"}),
    [](const auto& info) { return RowName(info.param.label); });

// The page sets every variable ReadPageParams reads, including two on one line and one written as
// settings.logo.
const char kFullPage[] =
    "<html><head><title>Sample Book</title>\n"
    "<script>\n"
    "var urlOfFolio = \"book.xml\";\n"
    "var urlOfMain = \"files/main.swf\";\n"
    "var urlOfSharingServlet = \"s1\"; var urlOfAuthServlet = \"s2\";\n"
    "var progressservlet = \"s3\";\n"
    "var urlOfArchivingServer = \"s4\";\n"
    "var urlOfAdditionalControl = \"s5\";\n"
    "var publishingwebsite = \"http://p.example/\";\n"
    "var learnerID = \"L7\";\n"
    "var productID = \"P9\";\n"
    "var languages = \"en,de\";\n"
    "var highlightMode = \"m\";\n"
    "var highlightColor = \"#ff0\";\n"
    "var highlightLineWidth = \"3\";\n"
    "var flatstructure = \"0\";\n"
    "var bgColor = \"#000\";\n"
    "var bgTexture = \"t.png\";\n"
    "settings.logo = \"logo.png\";\n"
    "var useFullScreen = \"1\";\n"
    "</script></head></html>\n";

TEST(ReadPageParamsTest, FillsEveryField) {
  TLaunchingPageParams p;
  // ReadPageParams returns true because both urlOfFolio and urlOfMain are present; the title comes
  // from the title element as UTF-16.
  EXPECT_TRUE(ReadPageParams(kFullPage, p));
  EXPECT_EQ(p.Title, u"Sample Book");
  EXPECT_EQ(p.UrlOfFolio, "book.xml");
  EXPECT_EQ(p.UrlOfMain, "files/main.swf");
  EXPECT_EQ(p.UrlOfSharingServlet, "s1");
  EXPECT_EQ(p.UrlOfAuthServlet, "s2");
  EXPECT_EQ(p.ProgressServlet, "s3");
  EXPECT_EQ(p.UrlOfArchivingServer, "s4");
  EXPECT_EQ(p.UrlOfAdditionalControl, "s5");
  EXPECT_EQ(p.PublishingWebsite, "http://p.example/");
  EXPECT_EQ(p.LearnerID, "L7");
  EXPECT_EQ(p.ProductID, "P9");
  EXPECT_EQ(p.Languages, "en,de");
  EXPECT_EQ(p.HighlightMode, "m");
  EXPECT_EQ(p.HighlightColor, "#ff0");
  EXPECT_EQ(p.HighlightLineWidth, "3");
  EXPECT_EQ(p.FlatStructure, "0");
  EXPECT_EQ(p.BgColor, "#000");
  EXPECT_EQ(p.BgTexture, "t.png");
  EXPECT_EQ(p.Logo, "logo.png");
  EXPECT_TRUE(p.UseFullScreen);
}

// A page, whether ReadPageParams accepts it, and the full-screen flag it should leave behind.
struct AcceptCase {
  const char* label;
  std::string page;
  bool accepted;
  bool fullScreen;
};

class ReadPageParamsAcceptTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(ReadPageParamsAcceptTest, NeedsFolioAndMain) {
  TLaunchingPageParams p;
  // The flag starts as the opposite of the expected value, so a page that leaves it false must
  // still overwrite a true.
  p.UseFullScreen = !GetParam().fullScreen;  // stale values are replaced
  EXPECT_EQ(ReadPageParams(GetParam().page, p), GetParam().accepted);
  EXPECT_EQ(p.UseFullScreen, GetParam().fullScreen);
}

// A page is accepted only when both urlOfFolio and urlOfMain are found in the spaced form.
// useFullScreen is true only for the exact value 1; true, a leading blank, 10 and a missing
// setting all give false.
INSTANTIATE_TEST_SUITE_P(
    Pages, ReadPageParamsAcceptTest,
    ::testing::Values(
        AcceptCase{"both present", "urlOfFolio = \"b.xml\"\nurlOfMain = \"m.swf\"", true, false},
        AcceptCase{"main without blanks", "urlOfFolio = \"b.xml\"\nurlOfMain=\"m.swf\"", false, false},
        AcceptCase{"folio missing", "urlOfMain = \"m.swf\"", false, false},
        AcceptCase{"full screen 1", "useFullScreen = \"1\"", false, true},
        AcceptCase{"full screen true", "useFullScreen = \"true\"", false, false},
        AcceptCase{"full screen blank then 1", "useFullScreen = \" 1\"", false, false},
        AcceptCase{"full screen 10", "useFullScreen = \"10\"", false, false}),
    [](const auto& info) { return RowName(info.param.label); });

TEST(CheckPageParamsTest, MainIsRelativeToThePageAndTheDocumentToTheMain) {
  ExistingFiles files(PathStyle::Windows, {"C:/B/files/main.swf", "C:/B/files/book.xml"});
  TLaunchingPageParams p;
  // The main movie is joined to the page folder C:/B/, and book.xml is then looked for beside it
  // in C:/B/files/.
  EXPECT_TRUE(
      CheckPageParams(files, "urlOfFolio = \"book.xml\"\nurlOfMain = \"files/main.swf\"", "C:/B/", p));
  EXPECT_EQ(p.UrlOfMain, "C:/B/files/main.swf");
}

// A path style, the paths the fake reports as existing, the folio and main values, and whether
// CheckPageParams accepts them with the page folder /b/.
struct CheckCase {
  const char* label;
  PathStyle style;
  std::set<std::string> existing;
  std::string folio;
  std::string main;
  bool accepted;
};

class CheckPageParamsTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckPageParamsTest, ChecksBothFiles) {
  const CheckCase& c = GetParam();
  ExistingFiles files(c.style, c.existing);
  TLaunchingPageParams p;
  const std::string page = "urlOfFolio = \"" + c.folio + "\"\nurlOfMain = \"" + c.main + "\"";
  EXPECT_EQ(CheckPageParams(files, page, "/b/", p), c.accepted);
}

// The main file is checked as written, backslash included, but the document is looked for in
// /b/f/. A relative document keeps its ../ unresolved. On Posix a colon is part of a name, so the
// folder is /b/; on Windows it ends the folder, so the document is looked for as /b/a:d.xml.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckPageParamsTest,
    ::testing::Values(CheckCase{"document missing", PathStyle::Posix, {"/b/m.swf"}, "d.xml", "m.swf", false},
                      CheckCase{"main missing", PathStyle::Posix, {"/b/d.xml"}, "d.xml", "m.swf", false},
                      CheckCase{"backslashes in the main value",
                                PathStyle::Posix,
                                {"/b/f\\m.swf", "/b/f/d.xml"},
                                "d.xml",
                                "f\\m.swf",
                                true},
                      CheckCase{"document relative to a deeper main",
                                PathStyle::Posix,
                                {"/b/x/y/m.swf", "/b/x/y/../d.xml"},
                                "../d.xml",
                                "x/y/m.swf",
                                true},
                      CheckCase{"colon is part of a name on posix",
                                PathStyle::Posix,
                                {"/b/a:m.swf", "/b/d.xml"},
                                "d.xml",
                                "a:m.swf",
                                true},
                      CheckCase{"colon ends the folder on windows",
                                PathStyle::Windows,
                                {"/b/a:m.swf", "/b/a:d.xml"},
                                "d.xml",
                                "a:m.swf",
                                true}),
    [](const auto& info) { return RowName(info.param.label); });

// Uses the real file system; WriteBook puts the main movie and folio under files/, where kFullPage
// names them, and writes the page under the given name.
class LoadPageParamsTest : public ::testing::Test {
 protected:
  platform::Files& files = platform::SystemFiles();
  test::TempFolder tmp;

  std::string WriteBook(const std::string& pageName, const std::string& page) {
    tmp.WriteFile("files/main.swf", "FWS");
    tmp.WriteFile("files/book.xml", "<book/>");
    return tmp.WriteFile(pageName, page);
  }
};

TEST_F(LoadPageParamsTest, AcceptsACompleteStartPage) {
  const std::string start = WriteBook("start.html", kFullPage);
  TLaunchingPageParams p;
  ASSERT_TRUE(LoadPageParams(files, start, p));
  EXPECT_EQ(p.Title, u"Sample Book");
  EXPECT_TRUE(files.FileExists(p.UrlOfMain)) << p.UrlOfMain;
  // The loaded main path is the page's folder with URL slashes, followed by /files/main.swf.
  EXPECT_EQ(p.UrlOfMain, ToUrlSlashes(tmp.Path()) + "/files/main.swf");
}

struct ExtensionCase {
  const char* label;
  const char* name;
  bool accepted;
};

class LoadPageParamsExtensionTest : public LoadPageParamsTest,
                                    public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(LoadPageParamsExtensionTest, NeedsAnHtmlExtension) {
  const std::string start = WriteBook(GetParam().name, kFullPage);
  TLaunchingPageParams p;
  EXPECT_EQ(LoadPageParams(files, start, p), GetParam().accepted);
}

// The page's own extension decides, in upper or lower case: .HTML and .htmx pass and .xhtml fails.
// A .htm folder above a file with no extension does not count.
INSTANTIATE_TEST_SUITE_P(
    Names, LoadPageParamsExtensionTest,
    ::testing::Values(ExtensionCase{"HTML in capitals", "start.HTML", true},
                      ExtensionCase{"htmx", "start.htmx", true}, ExtensionCase{"xhtml", "start.xhtml", false},
                      ExtensionCase{"htm folder but no extension", "x.htm/start", false}),
    [](const auto& info) { return RowName(info.param.label); });

TEST_F(LoadPageParamsTest, MissingFileAndUtf16PageAreRejected) {
  TLaunchingPageParams p;
  EXPECT_FALSE(LoadPageParams(files, tmp / "absent.html", p));
  std::string utf16;
  for (char c : std::string(kFullPage)) {
    utf16 += c;
    utf16 += '\0';
  }
  // A UTF-16 copy of the same page, with its byte-order mark, is rejected, and after both calls
  // neither a title nor a main path has been set.
  const std::string start = WriteBook("start.html", "\xFF\xFE" + utf16);
  EXPECT_FALSE(LoadPageParams(files, start, p));
  EXPECT_EQ(p.Title, u"");
  EXPECT_EQ(p.UrlOfMain, "");
}

}  // namespace
}  // namespace tessaro::launcher
