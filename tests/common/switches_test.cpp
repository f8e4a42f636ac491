/*
 * Checks three helpers. FindSwitchValue finds the value after a switch prefix in an argument list.
 * SplitCommandLine breaks a raw command-line text into arguments. CommandLineArguments takes a
 * RawCommandLine holding either a text or an argument list. The first two are parameterised over
 * rows whose labels become test names once every character other than a letter or digit is
 * replaced.
 */
#include "common/switches.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// The found field is the expected return value, and value is the expected out string, which is
// empty whenever nothing is found.
struct SwitchCase {
  const char* label;
  std::vector<std::string> args;  // args[0] is the program path
  bool found;
  const char* value;
};

class FindSwitchValueTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(FindSwitchValueTest, FindsTheFirstArgumentWithAValue) {
  const SwitchCase& c = GetParam();
  // The "stale" seed shows that FindSwitchValue clears the out string on a miss rather than
  // leaving its old contents.
  std::string value = "stale";
  EXPECT_EQ(FindSwitchValue(c.args, "/source=", value), c.found);
  EXPECT_EQ(value, c.value);
}

// The program path in args[0] is never searched. The switch must begin the argument and matches in
// any letter case, while the value keeps its case. An argument with nothing after the "=" is
// passed over, and the first argument with a value wins. An empty argument stops the search, so a
// later switch is never seen.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FindSwitchValueTest,
    ::testing::Values(
        SwitchCase{"upper case switch keeps the value's case",
                   {"L.exe", "/SOURCE=d:\\Book.bin"},
                   true,
                   "d:\\Book.bin"},
        SwitchCase{"bare switch is skipped", {"L.exe", "/source=", "/source=b.bin"}, true, "b.bin"},
        SwitchCase{"first of two wins", {"L.exe", "/source=a.bin", "/source=b.bin"}, true, "a.bin"},
        SwitchCase{"program path is not searched", {"/source=x.bin"}, false, ""},
        SwitchCase{"other switches", {"L.exe", "/pn=3", "-source=x"}, false, ""},
        SwitchCase{"switch must begin the argument", {"L.exe", "x/source=y"}, false, ""},
        SwitchCase{"empty argument ends the list", {"L.exe", "", "/source=b.bin"}, false, ""},
        SwitchCase{
            "value with blanks", {"L.exe", "/Source=C:\\My Books\\b.bin"}, true, "C:\\My Books\\b.bin"},
        SwitchCase{"no arguments", {}, false, ""}),
    [](const auto& info) {
      // The cast keeps isalnum away from negative char values; every other character becomes '_'
      // so that gtest accepts the name.
      std::string s = info.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

struct SplitCase {
  const char* label;
  std::string commandLine;
  std::vector<std::string> args;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, Splits) { EXPECT_EQ(SplitCommandLine(GetParam().commandLine), GetParam().args); }

// Quotes group blanks and are removed from the argument. Tabs and every control byte separate,
// while bytes of 0x80 and above are kept. An argument that is exactly "" ends the list, but ""
// joined to text simply vanishes. An unclosed quote runs to the end of the text. A nul ends the
// text, so the 11-byte row yields two arguments.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{"quoted program path with blanks",
                  "\"C:\\Program Files\\L.exe\" /source=b.bin",
                  {"C:\\Program Files\\L.exe", "/source=b.bin"}},
        SplitCase{"quotes inside an argument are dropped",
                  "L.exe /source=\"C:\\My Books\\b.bin\"",
                  {"L.exe", "/source=C:\\My Books\\b.bin"}},
        SplitCase{"tabs and control bytes separate", "L.exe\t/a\x01/b\r\n/c", {"L.exe", "/a", "/b", "/c"}},
        SplitCase{"high bytes are characters", "L.exe /source=\xE9t\xE9", {"L.exe", "/source=\xE9t\xE9"}},
        SplitCase{"runs of separators", "  L.exe    /a  ", {"L.exe", "/a"}},
        SplitCase{"empty quotes end the list", "L.exe \"\" /source=b.bin", {"L.exe"}},
        SplitCase{"empty quotes joined to text are dropped", "L.exe a\"\"b", {"L.exe", "ab"}},
        SplitCase{"unclosed quote runs to the end", "L.exe \"a b", {"L.exe", "a b"}},
        SplitCase{"text ends at a nul", std::string("L.exe /a\0/b", 11), {"L.exe", "/a"}},
        SplitCase{"blank command line", " \t", {}}),
    [](const auto& info) {
      std::string s = info.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// A RawCommandLine built from text is split like SplitCommandLine. One built from a list is
// returned unchanged, with its quotes and its empty argument kept.
TEST(CommandLineArgumentsTest, SplitsATextAndTakesAListAsItIs) {
  EXPECT_EQ(CommandLineArguments(RawCommandLine(std::string("L.exe \"/source=a b\""))),
            (std::vector<std::string>{"L.exe", "/source=a b"}));
  // Linux hands over argv, where blanks and quotes are part of the arguments.
  const std::vector<std::string> argv{"/usr/bin/launcher", "/source=\"a b\"", "", "x"};
  EXPECT_EQ(CommandLineArguments(RawCommandLine(argv)), argv);
}

}  // namespace
}  // namespace tessaro
