// The book window on GTK 3: a top-level window holding the browser control, with an edit control
// laid over it, and the key hook that sees every key before the focused widget does. Requests
// from other programs come over the session bus, as actions of an application of the window's own.
#include <gdk/gdkx.h>
#include <glib-unix.h>

#include <csignal>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/linux/ui_gtk.h"
#include "platform/viewer_requests.h"

namespace tessaro::platform::gtk {
namespace {

class GtkBookWindow final : public Window {
 public:
  GtkBookWindow(WindowEvents& events, BrowserKind kind)
      : events_(events), window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), browser_(MakeBrowser(kind)) {
    GtkWindow* window = GTK_WINDOW(window_.get());
    gtk_window_set_title(window, "Vellora Quint");
    gtk_window_set_resizable(window, TRUE);

    // The browser fills the client area; the edit lies over it, where its bounds say.
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), BrowserWidget(*browser_));
    edit_ = gtk_entry_new();
    gtk_widget_set_halign(edit_, GTK_ALIGN_START);
    gtk_widget_set_valign(edit_, GTK_ALIGN_START);
    gtk_widget_set_no_show_all(edit_, TRUE);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), edit_);
    gtk_container_add(GTK_CONTAINER(window), overlay);

    // Connected before the window's own handler, which passes keys on to the focused widget (the
    // page included), so every key is seen first here.
    g_signal_connect(window_.get(), "key-press-event", G_CALLBACK(OnKeyEvent), this);
    g_signal_connect(window_.get(), "key-release-event", G_CALLBACK(OnKeyEvent), this);
    g_signal_connect(window_.get(), "delete-event", G_CALLBACK(OnDelete), this);
  }

  ~GtkBookWindow() override {
    StopTimer();
    for (guint source : endSources_) g_source_remove(source);
    if (requestSource_ != 0) g_source_remove(requestSource_);
    if (application_.get()) g_signal_handlers_disconnect_by_data(application_.get(), this);
    for (GSimpleAction* action : actions_) g_signal_handlers_disconnect_by_data(action, this);
    g_signal_handlers_disconnect_by_data(window_.get(), this);
    if (loop_.get() && g_main_loop_is_running(loop_.get())) g_main_loop_quit(loop_.get());
  }

  std::optional<Rect> WorkArea() override {
    gtk_widget_realize(window_.get());
    GdkMonitor* monitor = MonitorOfWindow();
    if (!monitor) return std::nullopt;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return Rect{area.x, area.y, area.x + area.width, area.y + area.height};
  }

  Size ScreenSize() override {
    gtk_widget_realize(window_.get());
    GdkMonitor* monitor = MonitorOfWindow();
    if (!monitor) return {};
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(monitor, &geometry);
    return {geometry.x + geometry.width, geometry.y + geometry.height};
  }

  void SetBounds(const Rect& bounds) override {
    GtkWindow* window = GTK_WINDOW(window_.get());
    gtk_window_move(window, bounds.left, bounds.top);
    gtk_window_resize(window, std::max(1, bounds.Width()), std::max(1, bounds.Height()));
    bounds_ = bounds;
  }

  Rect Bounds() override {
    if (!gtk_widget_get_visible(window_.get())) return bounds_;
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(GTK_WINDOW(window_.get()), &x, &y);
    gtk_window_get_size(GTK_WINDOW(window_.get()), &width, &height);
    return {x, y, x + width, y + height};
  }

  void SetCaption(const std::u16string& caption) override {
    gtk_window_set_title(GTK_WINDOW(window_.get()), Utf16ToUtf8(caption).c_str());
  }

  void SetApplicationTitle(const std::string& title) override {
    // The task bar shows the window's own title; the application name is what lists of running
    // programs show. GLib warns when it is set twice, so only the first title is taken.
    if (!applicationTitleSet_) g_set_application_name(ValidUtf8(title).c_str());
    applicationTitleSet_ = true;
  }

  Browser& WebBrowser() override { return *browser_; }

  void SetEditBounds(const Rect& bounds) override {
    gtk_widget_set_margin_start(edit_, std::max(0, bounds.left));
    gtk_widget_set_margin_top(edit_, std::max(0, bounds.top));
    gtk_widget_set_size_request(edit_, bounds.Width(), bounds.Height());
    // GTK can't place a child partly outside its parent; one wholly outside is simply not shown.
    gtk_widget_set_visible(edit_, bounds.left >= 0 && bounds.top >= 0);
  }

  void SetEditText(const std::string& text) override {
    gtk_entry_set_text(GTK_ENTRY(edit_), ValidUtf8(text).c_str());
  }

  int ShowModal() override {
    events_.OnShow();
    result_ = 0;
    loop_.reset(g_main_loop_new(nullptr, FALSE));
    gtk_window_set_modal(GTK_WINDOW(window_.get()), TRUE);
    gtk_widget_show_all(window_.get());
    gtk_window_present(GTK_WINDOW(window_.get()));
    gtk_widget_grab_focus(BrowserWidget(*browser_));
    g_main_loop_run(loop_.get());
    gtk_widget_hide(window_.get());
    loop_.reset();
    return result_;
  }

  void Close() override {
    if (!loop_.get() || !g_main_loop_is_running(loop_.get())) return;
    result_ = kModalResultCancel;
    g_main_loop_quit(loop_.get());
  }

  void StartTimer(int intervalMs) override {
    StopTimer();
    timer_ = g_timeout_add(static_cast<guint>(intervalMs), OnTimer, this);
  }

  void StopTimer() override {
    if (timer_ != 0) g_source_remove(timer_);
    timer_ = 0;
  }

  std::uintptr_t NativeHandle() override {
    GdkWindow* gdkWindow = gtk_widget_get_window(window_.get());
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return 0;
    return static_cast<std::uintptr_t>(gdk_x11_window_get_xid(gdkWindow));
  }

  void Restore() override { gtk_window_deiconify(GTK_WINDOW(window_.get())); }

  bool ForceForeground() override {
    GtkWindow* window = GTK_WINDOW(window_.get());
    gtk_window_deiconify(window);
    // A request from another program carries no user action a window manager would accept as a
    // reason to change the focus; the server's current time is newer than any it has seen.
    GdkWindow* gdkWindow = gtk_widget_get_window(window_.get());
    if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow))
      gtk_window_present_with_time(window, gdk_x11_get_server_time(gdkWindow));
    else
      gtk_window_present(window);
    return gtk_window_is_active(window) || (gdkWindow && gdk_window_is_viewable(gdkWindow));
  }

  void PostRequest(const WindowRequest& request) override {
    pendingRequests_.push_back(request);
    if (requestSource_ == 0) requestSource_ = g_idle_add(OnPostedRequests, this);
  }

  void CloseAtSessionEnd() override {
    if (!endSources_.empty()) return;
    // Taken in the main loop, so the end runs the same code as a close, not a signal handler's.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
      endSources_.push_back(g_unix_signal_add(signal, OnEndSignal, this));
  }

  void AcceptOutsideRequests(const std::string& applicationId) override {
    if (application_.get() || !g_application_id_is_valid(applicationId.c_str())) return;
    ObjectRef<GApplication> application(g_application_new(applicationId.c_str(), GApplicationFlags(0)));
    AddAction(application.get(), "activate", nullptr, G_CALLBACK(OnActivateAction));
    AddAction(application.get(), "flip-to-page", G_VARIANT_TYPE_INT32, G_CALLBACK(OnFlipAction));
    AddAction(application.get(), "open-link", G_VARIANT_TYPE_STRING, G_CALLBACK(OnOpenLinkAction));
    // "gapplication launch" and a plain activation of the application mean the same as "activate".
    g_signal_connect(application.get(), "activate", G_CALLBACK(OnApplicationActivate), this);
    GError* error = nullptr;
    const bool registered = g_application_register(application.get(), nullptr, &error);
    if (error) g_error_free(error);
    // Another viewer already answers to this id: the requests are its.
    if (!registered || g_application_get_is_remote(application.get())) {
      g_signal_handlers_disconnect_by_data(application.get(), this);
      for (GSimpleAction* action : actions_) g_signal_handlers_disconnect_by_data(action, this);
      actions_.clear();
      return;
    }
    application_ = std::move(application);
  }

 private:
  void AddAction(GApplication* application, const char* name, const GVariantType* parameter,
                 GCallback handler) {
    ObjectRef<GSimpleAction> action(g_simple_action_new(name, parameter));
    g_signal_connect(action.get(), "activate", handler, this);
    g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(action.get()));
    actions_.push_back(action.get());  // the application holds it
  }

  static void OnActivateAction(GSimpleAction*, GVariant*, gpointer self) {
    static_cast<GtkBookWindow*>(self)->events_.OnRequest({WM_VIEWER_ACTIVATE, 0});
  }

  static void OnApplicationActivate(GApplication*, gpointer self) {
    static_cast<GtkBookWindow*>(self)->events_.OnRequest({WM_VIEWER_ACTIVATE, 0});
  }

  static void OnFlipAction(GSimpleAction*, GVariant* parameter, gpointer self) {
    if (!parameter) return;
    static_cast<GtkBookWindow*>(self)->events_.OnRequest(
        {WM_VIEWER_FLIPTOPAGE, g_variant_get_int32(parameter)});
  }

  static void OnOpenLinkAction(GSimpleAction*, GVariant* parameter, gpointer self) {
    if (!parameter) return;
    auto* window = static_cast<GtkBookWindow*>(self);
    DeliverExternalCall(*window->browser_, {"OpenLink", g_variant_get_string(parameter, nullptr)});
  }

  static gboolean OnPostedRequests(gpointer self) {
    auto* window = static_cast<GtkBookWindow*>(self);
    window->requestSource_ = 0;
    // A request handled here may post more; those wait for the next round.
    std::deque<WindowRequest> requests;
    requests.swap(window->pendingRequests_);
    for (const WindowRequest& request : requests) window->events_.OnRequest(request);
    return G_SOURCE_REMOVE;
  }

  // GMainLoop is not a GObject: it has its own reference count.
  struct LoopUnref {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
  };

  GdkMonitor* MonitorOfWindow() {
    GdkDisplay* display = gtk_widget_get_display(window_.get());
    GdkWindow* gdkWindow = gtk_widget_get_window(window_.get());
    GdkMonitor* monitor = gdkWindow ? gdk_display_get_monitor_at_window(display, gdkWindow) : nullptr;
    return monitor ? monitor : gdk_display_get_primary_monitor(display);
  }

  static gboolean OnKeyEvent(GtkWidget*, GdkEventKey* event, gpointer self) {
    if (const auto key = KeyMessageOf(*event)) static_cast<GtkBookWindow*>(self)->events_.OnKey(*key);
    return FALSE;  // the focused widget still gets the key
  }

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<GtkBookWindow*>(self)->Close();
    return TRUE;  // hidden by ShowModal, destroyed by its owner
  }

  static gboolean OnEndSignal(gpointer self) {
    static_cast<GtkBookWindow*>(self)->events_.OnSessionEnd();
    return G_SOURCE_CONTINUE;
  }

  static gboolean OnTimer(gpointer self) {
    static_cast<GtkBookWindow*>(self)->events_.OnTimer();
    return G_SOURCE_CONTINUE;
  }

  WindowEvents& events_;
  TopLevel window_;
  std::unique_ptr<Browser> browser_;
  GtkWidget* edit_ = nullptr;  // owned by the window's widgets
  Rect bounds_;
  std::unique_ptr<GMainLoop, LoopUnref> loop_;  // while shown
  guint timer_ = 0;
  std::vector<guint> endSources_;  // the end signals, while they reach the window
  int result_ = 0;
  bool applicationTitleSet_ = false;
  std::deque<WindowRequest> pendingRequests_;
  guint requestSource_ = 0;
  ObjectRef<GApplication> application_;  // while other programs may send requests
  std::vector<GSimpleAction*> actions_;  // held by the application
};

}  // namespace

std::unique_ptr<Window> MakeWindow(WindowEvents& events, BrowserKind kind) {
  return std::make_unique<GtkBookWindow>(events, kind);
}

}  // namespace tessaro::platform::gtk
