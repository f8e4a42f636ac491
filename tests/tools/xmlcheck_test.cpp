// xmlcheck over real files: the line per file, the exit code, and the command line's rules.

#include "tools/xmlcheck/xml_check.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace tessaro::xmlcheck {
namespace {

using tessaro::test::TempFolder;

// One run as the tests see it: the exit code and the whole of each output stream, so a row can
// compare the exact text.
struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// Runs the tool in this process against the real file system. The last argument stands for the
// catalog variable's value, and the empty value yields no catalogs (see variable_empty below), so
// only files named by --catalog are consulted.
Outcome Xmlcheck(const std::vector<std::string>& args) {
  // Both streams are captured so that reports and usage errors can each be checked to land on
  // their own stream.
  std::ostringstream out, err;
  // No catalog: what the machine has registered must not change these answers.
  const int code = RunXmlcheck(args, platform::SystemFiles(), out, err, std::string());
  return {code, out.str(), err.str()};
}

// Replaces every {name} by the path of that file in folder.
std::string Expand(std::string text, const TempFolder& folder) {
  // Each pass finds the next '{', takes the name up to the following '}' and puts the full path in
  // its place. For example, "{a.xml}: ok" becomes "<folder>/a.xml: ok". Every '{' is expected to
  // have a closing '}'.
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
    const std::size_t close = text.find('}', open);
    // The name only has to form a path, and the file need not exist: missing_file expands
    // {none.xml} although nothing was written.
    const std::string path = folder / text.substr(open + 1, close - open - 1);
    text.replace(open, close - open + 1, path);
    // The search resumes after the inserted path, so a brace inside the folder's own path is never
    // taken for a placeholder.
    open += path.size();
  }
  return text;
}

// A document type with both a public id and a web system id. Under --no-internet its DTD can only
// come from a catalog that maps one of the two ids.
const std::string kDocByPublicId = "<!DOCTYPE doc PUBLIC '-//T//DTD Doc//EN' 'http://example.org/doc.dtd'>\n";
// This DTD requires doc to hold exactly one p. A bare "<doc/>" therefore fails validation only
// when the DTD was really read, which tells a catalog hit from a silent miss.
const std::string kDocDtd = "<!ELEMENT doc (p)>\n<!ELEMENT p EMPTY>\n";

// Wraps catalog entries in the OASIS catalog root element, so a row lists only its public, system
// or group entries.
std::string CatalogOf(const std::string& entries) {
  return "<?xml version='1.0'?>\n<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>" + entries +
         "</catalog>\n";
}

// One row of the table: the files to write, the command line, the expected standard output and the
// exit code.
struct CheckCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::vector<std::string> args;  // options as they are, files as {name}
  std::string out;                // with {name} for the path of a file
  // The expected exit code. Any failing file makes the whole run kExitFailure even when the others
  // are ok, and warnings alone leave it kExitOk.
  int code;
};

class XmlcheckTest : public ::testing::TestWithParam<CheckCase> {};

// Each row gets a fresh temporary folder. File contents are expanded too, so a document can name
// another file of the row by its full path, as bad.dtd and missing.dtd are named.
TEST_P(XmlcheckTest, ReportsEachFile) {
  const CheckCase& c = GetParam();
  TempFolder folder;
  for (const auto& [name, content] : c.files) folder.WriteFile(name, Expand(content, folder));
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(Expand(arg, folder));
  const Outcome run = Xmlcheck(args);
  EXPECT_EQ(run.out, Expand(c.out, folder));
  // Every report, finding and warning goes to standard output, including those for a missing file.
  // The error stream is kept for command-line refusals.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.code, c.code);
}

// Errors carry ":line" after the path when the parser gives one. Quoted bytes below space or above
// 0x7F are written as \xNN, and --write output uses CRLF line ends.
const CheckCase kCheckCases[] = {
    {"well_formed", {{"a.xml", "<?xml version='1.0'?>\n<a>x</a>\n"}}, {"{a.xml}"}, "{a.xml}: ok\n", kExitOk},
    {"mismatched_end_tag",
     {{"b.xml", "<a>\n</b>"}},
     {"{b.xml}"},
     "{b.xml}:2: Start-tag name \"a\" does not match end-tag name \"b\"\n",
     kExitFailure},
    {"one_bad_file_among_good_ones",
     {{"a.xml", "<a/>"}, {"b.xml", "<a>\n\n<b></a>"}, {"c.xml", "<c/>"}},
     {"{a.xml}", "{b.xml}", "{c.xml}"},
     "{a.xml}: ok\n{b.xml}:3: Start-tag name \"b\" does not match end-tag name \"a\"\n"
     "{c.xml}: ok\n",
     kExitFailure},
    {"nameless_end_tag_is_fine_by_default", {{"a.xml", "<a>x</>"}}, {"{a.xml}"}, "{a.xml}: ok\n", kExitOk},
    {"nameless_end_tag_under_standard",
     {{"a.xml", "<a>x</>"}},
     {"--standard", "{a.xml}"},
     "{a.xml}:1: Illegal occurence of \">\"\n",
     kExitFailure},
    {"error_without_a_line",
     {{"a.xml", "<a b='<'/>"}},
     {"{a.xml}"},
     "{a.xml}: Illegal character in the attribute value '<'.\n",
     kExitFailure},
    {"sixteen_bit_document",
     {{"u.xml", std::string("\xFF\xFE<\0a\0/\0>\0", 10)}},
     {"{u.xml}"},
     "{u.xml}: 16-bit documents are not supported in this version of XMLParser.\n",
     kExitFailure},
    {"missing_file",
     {},
     {"{none.xml}"},
     "{none.xml}: Error creating file stream for {none.xml}\n",
     kExitFailure},
    {"validate_without_document_type",
     {{"a.xml", "<a/>"}},
     {"--validate", "{a.xml}"},
     "{a.xml}: [XML]: Document type declaration not found.\n",
     kExitFailure},
    {"validate_with_document_type",
     {{"a.xml", "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>"}},
     {"--validate", "--no-internet", "{a.xml}"},
     "{a.xml}: ok\n",
     kExitOk},
    {"validate_prints_every_finding",
     {{"a.xml", "<!DOCTYPE a [<!ELEMENT a (b)>]>\n<a><c/></a>"}},
     {"--validate", "{a.xml}"},
     "{a.xml}: [Element \"a\"]: Content of the element does not match its declaration.\n"
     "{a.xml}: [Element \"c\"]: Element is not declared.\n",
     kExitFailure},
    {"error_in_the_external_subset_names_the_subset",
     {{"a.xml", "<!DOCTYPE a SYSTEM '{bad.dtd}'>\n<a/>"},
      {"bad.dtd", "<!ELEMENT a EMPTY>\n<!ATTLIST a x WRONG #IMPLIED>"}},
     {"{a.xml}"},
     "{bad.dtd}:2: Unknown attribute type: \"WRONG\".\n",
     kExitFailure},
    {"write_prints_the_document_instead_of_ok",
     {{"a.xml", "<a b='1'><c>x</c></a>"}},
     {"--write", "{a.xml}"},
     "<?xml version=\"1.0\"?>\r\n\r\n<a b = \"1\">\r\n   <c>x</c>\r\n</a>\r\n",
     kExitOk},
    {"write_without_format",
     {{"a.xml", "<a><c>x</c></a>"}},
     {"--write", "--no-format", "{a.xml}"},
     "<?xml version=\"1.0\"?>\r\n\r\n<a>\r\n<c>x</c>\r\n</a>\r\n",
     kExitOk},
    {"write_of_a_malformed_file_reports_the_error",
     {{"b.xml", "<a>\n</b>"}},
     {"--write", "{b.xml}"},
     "{b.xml}:2: Start-tag name \"a\" does not match end-tag name \"b\"\n",
     kExitFailure},
    {"write_then_the_findings",
     {{"a.xml", "<a/>"}},
     {"--write", "--validate", "{a.xml}"},
     "<?xml version=\"1.0\"?>\r\n\r\n<a/>\r\n"
     "{a.xml}: [XML]: Document type declaration not found.\n",
     kExitFailure},
    {"file_named_after_the_options_end", {{"-a.xml", "<a/>"}}, {"--", "{-a.xml}"}, "{-a.xml}: ok\n", kExitOk},
    // A terminal would act on the escape byte; the high bytes are written as they came too.
    {"quoted_control_and_high_bytes_are_escaped",
     {{"a.xml", "<a \x1B/>"}, {"b.xml", "<a></a\xE9>"}},
     {"{a.xml}", "{b.xml}"},
     "{a.xml}:1: Illegal occurence of \"\\x1B\"\n"
     "{b.xml}:1: Start-tag name \"a\" does not match end-tag name \"a\\xE9\"\n",
     kExitFailure},
    {"utf8_byte_order_mark",
     {{"a.xml", "\xEF\xBB\xBF<?xml version='1.0'?><a/>"}},
     {"{a.xml}"},
     "{a.xml}: ok\n",
     kExitOk},
    {"relative_subset_beside_the_document",
     {{"a.xml", "<!DOCTYPE a SYSTEM 'A.dtd'><a/>"}, {"A.dtd", "<!ELEMENT a EMPTY>"}},
     {"--validate", "{a.xml}"},
     "{a.xml}: ok\n",
     kExitOk},
    // XML catalogs (only those named by --catalog: the helper sets XML_CATALOG_FILES empty).
    {"validate_through_a_catalog_without_the_network",
     {{"doc.xml", kDocByPublicId + "<doc><p/></doc>"},
      {"doc.dtd", kDocDtd},
      {"cat.xml", CatalogOf(R"(<public publicId="-//T//DTD Doc//EN" uri="doc.dtd"/>)")}},
     {"--validate", "--no-internet", "--catalog", "{cat.xml}", "{doc.xml}"},
     "{doc.xml}: ok\n",
     kExitOk},
    {"findings_through_a_catalog_are_real_ones",
     {{"doc.xml", kDocByPublicId + "<doc/>"},
      {"sub/doc.dtd", kDocDtd},
      {"cat.xml", CatalogOf(R"(<group xml:base="sub/">
        <system systemId="http://example.org/doc.dtd" uri="doc.dtd"/></group>)")}},
     {"--validate", "--no-internet", "--catalog", "{cat.xml}", "{doc.xml}"},
     "{doc.xml}: [Element \"doc\"]: Content of the element does not match its declaration.\n",
     kExitFailure},
    {"the_first_catalog_given_answers_first",
     {{"doc.xml", kDocByPublicId + "<doc><p/></doc>"},
      {"doc.dtd", kDocDtd},
      {"one.xml", CatalogOf(R"(<public publicId="-//T//DTD Doc//EN" uri="doc.dtd"/>)")},
      {"two.xml", CatalogOf(R"(<public publicId="-//T//DTD Doc//EN" uri="none.dtd"/>)")}},
     {"--validate", "--no-internet", "--catalog", "{one.xml}", "--catalog", "{two.xml}", "{doc.xml}"},
     "{doc.xml}: ok\n",
     kExitOk},
    {"notice_for_an_address_not_fetched",
     {{"doc.xml", kDocByPublicId + "<doc/>"}},
     {"--validate", "--no-internet", "{doc.xml}"},
     "{doc.xml}: warning: external DTD \"http://example.org/doc.dtd\" was not fetched "
     "(--no-internet)\n"
     "{doc.xml}: [Element \"doc\"]: Element is not declared.\n",
     kExitFailure},
    {"notice_when_no_catalog_names_the_address",
     {{"doc.xml", kDocByPublicId + "<doc/>"},
      {"cat.xml", CatalogOf(R"(<system systemId="urn:x" uri="x.dtd"/>)")}},
     {"--no-internet", "--catalog", "{cat.xml}", "{doc.xml}"},
     "{doc.xml}: warning: external DTD \"http://example.org/doc.dtd\" was not fetched "
     "(--no-internet, and no catalog names it)\n{doc.xml}: ok\n",
     kExitOk},
    {"no_catalogs_turns_them_off",
     {{"doc.xml", kDocByPublicId + "<doc/>"},
      {"doc.dtd", kDocDtd},
      {"cat.xml", CatalogOf(R"(<public publicId="-//T//DTD Doc//EN" uri="doc.dtd"/>)")}},
     {"--no-internet", "--catalog", "{cat.xml}", "--no-catalogs", "{doc.xml}"},
     "{doc.xml}: warning: external DTD \"http://example.org/doc.dtd\" was not fetched "
     "(--no-internet)\n{doc.xml}: ok\n",
     kExitOk},
    {"notice_for_a_missing_file",
     {{"a.xml", "<!DOCTYPE a SYSTEM '{missing.dtd}'>\n<a/>"}},
     {"{a.xml}"},
     "{a.xml}: warning: external DTD \"{missing.dtd}\" was not read (looked at {missing.dtd})\n"
     "{a.xml}: ok\n",
     kExitOk},
    {"notice_for_a_missing_entity",
     {{"a.xml", "<!DOCTYPE a [<!ENTITY e SYSTEM '{gone.ent}'>]>\n<a/>"}},
     {"{a.xml}"},
     "{a.xml}: warning: external entity \"{gone.ent}\" was not read (looked at {gone.ent})\n"
     "{a.xml}: ok\n",
     kExitOk},
    {"notice_for_a_catalog_location_that_is_missing",
     {{"doc.xml", kDocByPublicId + "<doc/>"},
      {"cat.xml", CatalogOf(R"(<public publicId="-//T//DTD Doc//EN" uri="gone.dtd"/>)")}},
     {"--no-internet", "--catalog", "{cat.xml}", "{doc.xml}"},
     "{doc.xml}: warning: external DTD \"http://example.org/doc.dtd\" was not read "
     "(looked at {gone.dtd})\n{doc.xml}: ok\n",
     kExitOk},
    {"notice_before_the_written_document",
     {{"a.xml", "<!DOCTYPE a SYSTEM '{missing.dtd}'>\n<a/>"}},
     {"--write", "{a.xml}"},
     "{a.xml}: warning: external DTD \"{missing.dtd}\" was not read (looked at {missing.dtd})\n"
     "<?xml version=\"1.0\"?>\r\n<!DOCTYPE a SYSTEM \"{missing.dtd}\" []>\r\n\r\n<a/>\r\n",
     kExitOk},
};

// Each row is named by its name field, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Rows, XmlcheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A command line the tool must refuse, with the single message it prints on the error stream.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string err;
};

class XmlcheckUsageTest : public ::testing::TestWithParam<UsageCase> {};

// A refusal writes nothing to standard output and returns kExitUsage. The last row also shows that
// --catalog at the end of the line, with no file after it, is refused even though a file came
// earlier.
TEST_P(XmlcheckUsageTest, RefusesTheCommandLine) {
  const Outcome run = Xmlcheck(GetParam().args);
  EXPECT_EQ(run.code, kExitUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().err);
}

const UsageCase kUsageCases[] = {
    {"no_file", {}, "xmlcheck: no file given (see xmlcheck --help)\n"},
    {"only_options", {"--validate"}, "xmlcheck: no file given (see xmlcheck --help)\n"},
    {"unknown_option", {"--fast", "a.xml"}, "xmlcheck: unknown option \"--fast\" (see xmlcheck --help)\n"},
    {"catalog_without_a_file",
     {"a.xml", "--catalog"},
     "xmlcheck: --catalog needs a file (see xmlcheck --help)\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, XmlcheckUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// variable is the value of XML_CATALOG_FILES; std::nullopt means the variable is unset, which
// differs from set but empty.
struct CatalogFilesCase {
  const char* name;
  TCheckOptions options;
  std::optional<std::string> variable;  // XML_CATALOG_FILES
  std::vector<std::string> catalogs;
};

class CatalogFilesTest : public ::testing::TestWithParam<CatalogFilesCase> {};

// CatalogFiles depends only on the options and the variable's value, so no environment has to be
// changed to test it.
TEST_P(CatalogFilesTest, ListsTheCatalogsInTheOrderConsulted) {
  EXPECT_EQ(CatalogFiles(GetParam().options, GetParam().variable), GetParam().catalogs);
}

// Builds options in which only the catalog fields differ from the defaults.
TCheckOptions WithCatalogs(std::vector<std::string> catalogs, bool off = false) {
  TCheckOptions options;
  options.Catalogs = std::move(catalogs);
  options.NoCatalogs = off;
  return options;
}

// Rules, row by row: an unset variable means the system catalog alone; an empty one means none;
// blanks and tabs separate entries and extra ones are dropped; catalogs given with --catalog come
// before those from the variable; NoCatalogs empties the list even when the variable names files.
const CatalogFilesCase kCatalogFilesCases[] = {
    {"variable_unset", {}, std::nullopt, {kSystemCatalog}},
    {"variable_empty", {}, "", {}},
    {"blank_separated", {}, " a.xml  /b/c.xml\td.xml ", {"a.xml", "/b/c.xml", "d.xml"}},
    {"given_ones_first", WithCatalogs({"x.xml", "y.xml"}), std::nullopt, {"x.xml", "y.xml", kSystemCatalog}},
    {"no_catalogs", WithCatalogs({"x.xml"}, true), "a.xml", {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, CatalogFilesTest, ::testing::ValuesIn(kCatalogFilesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --help wins even after a file name: the run prints exactly the usage text, checks nothing and
// exits ok.
TEST(XmlcheckHelpTest, HelpDescribesTheToolAndSucceeds) {
  const Outcome run = Xmlcheck({"a.xml", "--help"});
  EXPECT_EQ(run.code, kExitOk);
  EXPECT_EQ(run.out, UsageText());
  // The synopsis must list the options in this order, and --no-format must be mentioned somewhere.
  EXPECT_NE(run.out.find("xmlcheck [--standard] [--validate] [--no-internet] [--write"), std::string::npos);
  EXPECT_NE(run.out.find("--no-format"), std::string::npos);
}

}  // namespace
}  // namespace tessaro::xmlcheck
