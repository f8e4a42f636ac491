// The dialog shown while a book is unpacked, on GTK 3: a label, a bar and "Abort", laid out at
// fixed places in a 439 x 100 client area.
#include <algorithm>

#include "platform/linux/ui_gtk.h"

namespace tessaro::platform::gtk {
namespace {

// Abort only sets a flag; the unpacking loop calls ProcessMessages so clicks get handled and then
// reads Aborted to stop.
class GtkProgressDialog final : public platform::ProgressDialog {
 public:
  GtkProgressDialog() : dialog_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
    GtkWindow* window = GTK_WINDOW(dialog_.get());
    gtk_window_set_title(window, "Processing Files...");
    gtk_window_set_default_size(window, 439, 100);
    gtk_window_set_resizable(window, FALSE);
    // No border icons: no close, minimise or maximise button, and no system menu.
    gtk_window_set_deletable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);

    GtkWidget* fixed = gtk_fixed_new();
    // The fixed container is given the whole client area; the widgets below sit at pixel offsets
    // inside it.
    gtk_widget_set_size_request(fixed, 439, 100);
    GtkWidget* label = gtk_label_new("Processing:");
    gtk_fixed_put(GTK_FIXED(fixed), label, 8, 8);
    bar_ = gtk_progress_bar_new();
    gtk_widget_set_size_request(bar_, 420, 16);
    gtk_fixed_put(GTK_FIXED(fixed), bar_, 8, 33);
    GtkWidget* abort = gtk_button_new_with_label("Abort");
    gtk_widget_set_size_request(abort, 75, 25);
    gtk_fixed_put(GTK_FIXED(fixed), abort, 352, 65);
    gtk_container_add(GTK_CONTAINER(window), fixed);

    // The dialog object is the signal data; the destructor disconnects by that same pointer, so no
    // handler outlives it.
    g_signal_connect(abort, "clicked", G_CALLBACK(OnAbort), this);
    // Alt+F4 and the like do nothing: only "Abort" stops the unpacking.
    g_signal_connect(dialog_.get(), "delete-event", G_CALLBACK(gtk_true), nullptr);
  }

  // Disconnects every handler carrying this pointer, on the window and on each child of the fixed
  // container, so a late click cannot reach a destroyed object.
  ~GtkProgressDialog() override {
    g_signal_handlers_disconnect_by_data(dialog_.get(), this);
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(dialog_.get()));
    if (fixed) gtk_container_foreach(GTK_CONTAINER(fixed), DisconnectFrom, this);
  }

  GtkProgressDialog(const GtkProgressDialog&) = delete;
  GtkProgressDialog& operator=(const GtkProgressDialog&) = delete;

  void Show(const std::u16string& caption) override {
    GtkWindow* window = GTK_WINDOW(dialog_.get());
    // The caption replaces the title set in the constructor.
    gtk_window_set_title(window, Utf16ToUtf8(caption).c_str());
    gtk_window_set_keep_above(window, TRUE);
    gtk_widget_show_all(dialog_.get());
  }

  void SetMaximum(std::uint32_t maximum) override {
    maximum_ = maximum;
    Update();
  }

  void SetPosition(std::uint32_t position) override {
    position_ = position;
    Update();
  }

  // Button clicks are delivered only while events are processed, so Aborted can turn true only
  // after calls here.
  void ProcessMessages() override { DrainMessages(); }

  bool Aborted() const override { return aborted_; }

 private:
  void Update() {
    // Clamped to the range 0 to 1, and empty when the maximum is 0: 50 of 200 gives 0.25, 250 of
    // 200 gives 1.0.
    const double fraction = maximum_ == 0 ? 0.0 : std::min(1.0, static_cast<double>(position_) / maximum_);
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar_), fraction);
  }

  static void OnAbort(GtkButton*, gpointer self) { static_cast<GtkProgressDialog*>(self)->aborted_ = true; }
  static void DisconnectFrom(GtkWidget* widget, gpointer self) {
    g_signal_handlers_disconnect_by_data(widget, self);
  }

  TopLevel dialog_;
  GtkWidget* bar_ = nullptr;  // owned by the dialog's widgets
  // Starts at 100, so positions set before SetMaximum read as percentages.
  std::uint32_t maximum_ = 100;
  std::uint32_t position_ = 0;
  bool aborted_ = false;
};

}  // namespace

std::unique_ptr<platform::ProgressDialog> MakeProgressDialog() {
  return std::make_unique<GtkProgressDialog>();
}

}  // namespace tessaro::platform::gtk
