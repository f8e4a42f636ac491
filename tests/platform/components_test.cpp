/*
 * Tests the real components port against the running system. A registry class key that does not
 * exist reads as missing, and an EPUB reader, when one is reported, must be a file that exists. On
 * Windows the test also reads kernel32.dll's version resource through its first translation and
 * expects Flash to be provided by a registered player. Elsewhere it checks the desktop lookup of
 * the default EPUB application, and that the registry and version-resource calls come back empty.
 */
#include "platform/components.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace tessaro::platform {
namespace {

TEST(ComponentsPortTest, MissingKeyIsReportedAsMissing) {
  const RegistryDefaultValue value =
      SystemComponents().ReadClassesRootDefault("CLSID\\{00000000-7E55-A120-0000-000000000000}");
  // For an absent key both flags are false and the text is empty.
  EXPECT_FALSE(value.keyExists);
  EXPECT_FALSE(value.readOk);
  EXPECT_EQ(value.text, "");
}

TEST(ComponentsPortTest, EpubReaderIsAnExistingFileOrNone) {
  const std::string reader = SystemComponents().EpubReaderProgram();
  // A system with no reader installed passes; only a reader that is reported must exist.
  if (!reader.empty()) {
    EXPECT_TRUE(SystemFiles().FileExists(reader)) << reader;
  }
}

#ifdef _WIN32
TEST(ComponentsPortTest, SystemLibraryHasAFileVersion) {
  auto resource = SystemComponents().ReadVersionResource("C:\\windows\\system32\\kernel32.dll");
  ASSERT_NE(resource, nullptr);
  const auto translation = resource->FirstTranslation();
  ASSERT_TRUE(translation.has_value());
  char key[64];
  // The key puts the low 16 bits first and the high 16 bits second, each as four hex digits; for
  // example 0x04B00409 gives 040904B0.
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%04X%04X\\FileVersion",
                static_cast<unsigned>(*translation & 0xFFFF), static_cast<unsigned>(*translation >> 16));
  const auto version = resource->StringValue(key);
  ASSERT_TRUE(version.has_value()) << key;
  EXPECT_FALSE(version->empty());
  // A file that does not exist gives no resource instead of an error.
  EXPECT_EQ(SystemComponents().ReadVersionResource("C:\\tessaro-no-such-file-4711.dll"), nullptr);
}

TEST(ComponentsPortTest, FlashIsAskedOfTheRegistry) {
  EXPECT_EQ(SystemComponents().FlashProvisionKind(), FlashProvision::RegisteredPlayer);
}
#else
// GIO reads the desktop's settings once per process, so the lookup runs in a fresh child that
// sees a desktop whose default EPUB application is "sh %f".
TEST(ComponentsPortDeathTest, EpubReaderIsTheDesktopDefaultFoundOnThePath) {
  // The threadsafe style runs the test binary again for the child, so the child starts with no
  // desktop settings already cached.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TempFolder tmp;
  // A desktop entry, and a mimeapps.list that makes it the default for application/epub+zip, both
  // written inside the temp folder.
  tmp.WriteFile(
      "data/applications/tessaro-test-reader.desktop",
      "[Desktop Entry]\nType=Application\nName=Test Reader\nExec=sh %f\nMimeType=application/epub+zip;\n");
  tmp.WriteFile("config/mimeapps.list",
                "[Default Applications]\napplication/epub+zip=tessaro-test-reader.desktop\n");
  // The child points XDG_DATA_HOME and XDG_CONFIG_HOME at those files and exits with 0 only if the
  // reader it finds ends in /sh and exists, which means the Exec program was resolved to a full
  // path.
  EXPECT_EXIT(
      {
        setenv("XDG_DATA_HOME", (tmp / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
        const std::string reader = SystemComponents().EpubReaderProgram();
        const bool found = reader.size() > 3 && reader.compare(reader.size() - 3, 3, "/sh") == 0 &&
                           SystemFiles().FileExists(reader);
        std::exit(found ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ComponentsPortTest, LinuxHasNoRegistryOrVersionResources) {
  // Off Windows, Flash comes from a runtime folder, and both the registry and the version-resource
  // calls report nothing.
  EXPECT_EQ(SystemComponents().FlashProvisionKind(), FlashProvision::RuntimeFolder);
  EXPECT_FALSE(SystemComponents().ReadClassesRootDefault("CLSID").keyExists);
  EXPECT_EQ(SystemComponents().ReadVersionResource("/bin/sh"), nullptr);
}
#endif

}  // namespace
}  // namespace tessaro::platform
