// The Linux shell's answer to "would opening this run a program?", on real files.
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace tessaro::platform {
namespace {

// One row per file: its name in the folder, its bytes, whether the execute bits are set, and
// whether IsProgram must answer true.
struct ProgramFileCase {
  const char* name;
  const char* file;
  const char* content;  // "" : a copy of this test program
  bool executable;
  bool program;
};

class ShellIsProgramTest : public ::testing::TestWithParam<ProgramFileCase> {};

TEST_P(ShellIsProgramTest, AnswersByContentTypeAndPermission) {
  const ProgramFileCase& c = GetParam();
  test::TempFolder folder;
  std::string path = folder.Path() + "/" + c.file;
  // The content's first byte decides: an empty string copies the running test executable from
  // /proc/self/exe instead of writing text.
  if (*c.content) {
    path = folder.WriteFile(c.file, c.content);
  } else {
    std::filesystem::copy_file("/proc/self/exe", path);
  }
  // The mode is set after the file is written, so 0644 cases end up with no execute bit whatever
  // the file was created with.
  chmod(path.c_str(), c.executable ? 0755 : 0644);
  EXPECT_EQ(SystemShell().IsProgram(path), c.program);
}

// The desktop entry is expected to count as a program with no execute bit, while the script case
// sets its bit. Each generated test is named from its row's name field.
INSTANTIATE_TEST_SUITE_P(
    Files, ShellIsProgramTest,
    ::testing::Values(
        ProgramFileCase{"elf_program", "tool", "", true, true},
        ProgramFileCase{"script_marked_executable", "run.sh", "#!/bin/sh\necho hi\n", true, true},
        ProgramFileCase{"plain_text", "notes.txt", "just notes\n", false, false},
        ProgramFileCase{"html_page", "page.html", "<html><body>hi</body></html>\n", false, false},
        ProgramFileCase{"desktop_entry", "app.desktop",
                        "[Desktop Entry]\nType=Application\nName=x\nExec=/bin/true\n", false, true},
        ProgramFileCase{"pdf_document", "guide.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaro::platform
