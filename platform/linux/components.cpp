// Linux implementation of the installed-components port: no registry and no version resources;
// the EPUB reader is the desktop's default application, asked through GIO.
#include "platform/components.h"

#include <gio/gio.h>

namespace tessaro::platform {
namespace {

class LinuxComponents final : public Components {
 public:
  FlashProvision FlashProvisionKind() const override { return FlashProvision::RuntimeFolder; }
  InterfaceProvision InterfaceProvisionKind() const override { return InterfaceProvision::BuiltIn; }

  RegistryDefaultValue ReadClassesRootDefault(const std::string&) override { return {}; }

  std::unique_ptr<VersionResource> ReadVersionResource(const std::string&) override { return nullptr; }

  std::string EpubReaderProgram() override {
    GAppInfo* app = g_app_info_get_default_for_type("application/epub+zip", FALSE);
    if (!app) return {};
    std::string path;
    if (const char* executable = g_app_info_get_executable(app)) {
      // Desktop entries usually name the program bare; the launcher needs a file that exists.
      if (gchar* found = g_find_program_in_path(executable)) {
        path = found;
        g_free(found);
      }
    }
    g_object_unref(app);
    return path;
  }
};

}  // namespace

Components& SystemComponents() {
  static LinuxComponents components;
  return components;
}

}  // namespace tessaro::platform
