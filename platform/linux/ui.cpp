// The ui port on GTK 3: message boxes, windows and the progress dialog, and the thread's loop.
#include "platform/ui.h"

#include "common/utf8.h"
#include "platform/linux/ui_gtk.h"

namespace tessaro::platform {
namespace gtk {

// The repaired copy is owned by GString8, and a null result gives "". The std::string copy ends at
// the first NUL byte in the result.
std::string ValidUtf8(std::string_view text) {
  GString8 valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return valid ? std::string(valid.get()) : std::string();
}

// Handles events until none is pending, without ever blocking.
void DrainMessages() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace gtk

namespace {

constexpr char kInformationIcon[] = "dialog-information";

class GtkUi final : public Ui {
 public:
  // No parent window, so the dialog is centred on the screen; gtk_dialog_run blocks in a nested
  // loop until OK is pressed or the dialog is closed.
  void ShowInformation(const std::string& text) override {
    const std::string valid = gtk::ValidUtf8(text);
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK,
                                               "%s", valid.c_str());
    // Held before the run so the dialog is destroyed on every way out of this method.
    gtk::TopLevel owner(dialog);
    // GTK 3 message dialogs no longer show their type's icon by themselves; the image slot is still
    // there, reached only through the deprecated setter.
    GtkWidget* icon = gtk_image_new_from_icon_name(kInformationIcon, GTK_ICON_SIZE_DIALOG);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), icon);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_show(icon);
    gtk_window_set_title(GTK_WINDOW(dialog), "Information");
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    // The response is ignored: OK is the only button.
    gtk_dialog_run(GTK_DIALOG(dialog));
  }

  void ShowError(const std::string& text) override {
    const std::string valid = gtk::ValidUtf8(text);
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
                                               "%s", valid.c_str());
    gtk::TopLevel owner(dialog);
    gtk_window_set_title(GTK_WINDOW(dialog), "Error");
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(dialog));
  }

  std::unique_ptr<Window> MakeWindow(WindowEvents& events) override {
    return gtk::MakeWindow(events, gtk::BrowserKind::Plain);
  }

  // Differs from MakeWindow only in the browser kind the window holds.
  std::unique_ptr<Window> MakeViewerWindow(WindowEvents& events) override {
    return gtk::MakeWindow(events, gtk::BrowserKind::ViewerHost);
  }

  std::unique_ptr<platform::ProgressDialog> CreateProgressDialog() override {
    return gtk::MakeProgressDialog();
  }

  void ProcessMessages() override { gtk::DrainMessages(); }

  // Blocks until at least one source has been handled, then handles whatever else is already
  // pending without blocking again.
  void WaitForMessages() override {
    g_main_context_iteration(nullptr, TRUE);
    gtk::DrainMessages();
  }

  // GTK text is UTF-8, so system text is converted between UTF-8 and UTF-16 in both directions.
  std::u16string FromSystemText(const std::string& text) override { return Utf8ToWide(text); }
  std::string ToSystemText(const std::u16string& text) override { return Utf16ToUtf8(text); }
};

}  // namespace

// Returns nullptr when GTK can't initialise, such as when no display can be opened. No
// command-line arguments are given to GTK, so none are parsed or removed.
std::unique_ptr<Ui> CreateSystemUi() {
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::make_unique<GtkUi>();
}

}  // namespace tessaro::platform
