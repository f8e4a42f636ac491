#include "common/switches.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct SwitchCase {
  const char* label;
  std::vector<std::string> args;  // args[0] is the program path
  bool found;
  const char* value;
};

class FindSwitchValueTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(FindSwitchValueTest, FindsTheFirstArgumentWithAValue) {
  const SwitchCase& c = GetParam();
  std::string value = "stale";
  EXPECT_EQ(FindSwitchValue(c.args, "/source=", value), c.found);
  EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, FindSwitchValueTest,
    ::testing::Values(
        SwitchCase{"upper case switch keeps the value's case", {"L.exe", "/SOURCE=d:\\Book.bin"}, true, "d:\\Book.bin"},
        SwitchCase{"bare switch is skipped", {"L.exe", "/source=", "/source=b.bin"}, true, "b.bin"},
        SwitchCase{"first of two wins", {"L.exe", "/source=a.bin", "/source=b.bin"}, true, "a.bin"},
        SwitchCase{"program path is not searched", {"/source=x.bin"}, false, ""},
        SwitchCase{"other switches", {"L.exe", "/pn=3", "-source=x"}, false, ""},
        SwitchCase{"switch must begin the argument", {"L.exe", "x/source=y"}, false, ""},
        SwitchCase{"empty argument ends the list", {"L.exe", "", "/source=b.bin"}, false, ""},
        SwitchCase{"value with blanks", {"L.exe", "/Source=C:\\My Books\\b.bin"}, true, "C:\\My Books\\b.bin"},
        SwitchCase{"no arguments", {}, false, ""}),
    [](const auto& info) {
      std::string s = info.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

}  // namespace
}  // namespace tessaro
