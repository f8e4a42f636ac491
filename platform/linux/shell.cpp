// Linux implementation of the shell port: the desktop's default application for a file's content
// type, through GIO.
#include "platform/shell.h"

#include <gio/gio.h>

#include <memory>

namespace tessaro::platform {
namespace {

// Deleter that drops one GObject reference; each Owned below takes a GIO result whose reference
// the caller owns, so every early return releases what was made so far.
template <typename T>
struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref<T>>;

class LinuxShell final : public Shell {
 public:
  // Only the default action is supported: any named verb fails at once. The file's content type
  // picks the desktop's default application, which is launched on this one file; the window
  // argument is ignored, and each failed step returns false.
  bool Open(const std::string& file, const std::string& verb, Window*) override {
    if (!verb.empty()) return false;
    Owned<GFile> target(g_file_new_for_path(file.c_str()));
    Owned<GFileInfo> info(g_file_query_info(target.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                            G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info) return false;
    const char* type = g_file_info_get_content_type(info.get());
    if (!type) return false;
    Owned<GAppInfo> app(g_app_info_get_default_for_type(type, FALSE));
    if (!app) return false;
    // A one-element list built on the stack; the GFile stays owned by target, so nothing here
    // needs freeing.
    GList files{target.get(), nullptr, nullptr};
    GError* error = nullptr;
    const bool launched = g_app_info_launch(app.get(), &files, nullptr, &error);
    if (error) g_error_free(error);
    return launched;
  }

  // Desktop entries count as programs whatever their permissions; any other type must be one that
  // can be executable, and then counts if it is an executable type or the file has its execute
  // permission.
  bool IsProgram(const std::string& file) override {
    Owned<GFile> target(g_file_new_for_path(file.c_str()));
    Owned<GFileInfo> info(g_file_query_info(
        target.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE "," G_FILE_ATTRIBUTE_ACCESS_CAN_EXECUTE,
        G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info) return false;
    const char* type = g_file_info_get_content_type(info.get());
    if (!type) return false;
    if (g_content_type_is_a(type, "application/x-desktop")) return true;
    if (!g_content_type_can_be_executable(type)) return false;
    return g_content_type_is_a(type, "application/x-executable") ||
           g_file_info_get_attribute_boolean(info.get(), G_FILE_ATTRIBUTE_ACCESS_CAN_EXECUTE);
  }
};

}  // namespace

// One shell, built on first call and shared by every caller.
Shell& SystemShell() {
  static LinuxShell shell;
  return shell;
}

}  // namespace tessaro::platform
