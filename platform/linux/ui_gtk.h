#pragma once
// Pieces the GTK ui port's files share: ownership of GObjects and widgets, and the makers of the
// window, the browser control and the progress dialog.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/progress_dialog.h"
#include "common/utf8.h"
#include "platform/browser.h"
#include "platform/ui.h"

namespace tessaro::platform::gtk {

// One reference to a GObject, dropped at the end.
template <typename T>
class ObjectRef {
 public:
  ObjectRef() = default;
  // Takes over a reference the caller owns (a "transfer full" result).
  explicit ObjectRef(T* owned) : object_(owned) {}
  ~ObjectRef() {
    if (object_) g_object_unref(object_);
  }
  ObjectRef(ObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ObjectRef& operator=(ObjectRef&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ObjectRef(const ObjectRef&) = delete;
  ObjectRef& operator=(const ObjectRef&) = delete;
  T* get() const { return object_; }

 private:
  T* object_ = nullptr;
};

// A top-level widget, destroyed (with its children) at the end. GTK itself holds the reference
// that keeps a top-level alive, so destroying is what releases it.
struct WidgetDestroyer {
  void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};
using TopLevel = std::unique_ptr<GtkWidget, WidgetDestroyer>;

// A g_malloc'ed string, freed at the end.
struct GFreer {
  void operator()(void* p) const { g_free(p); }
};
using GString8 = std::unique_ptr<gchar, GFreer>;

// 8-bit text as valid UTF-8 for GTK: bytes that don't decode become U+FFFD.
std::string ValidUtf8(std::string_view text);

// The key message of a GDK key event, its code a Windows virtual-key code; nullopt for a key that
// has none.
std::optional<KeyMessage> KeyMessageOf(const GdkEventKey& event);

// Which browser a window holds: the launcher's plain one, or the viewer's host (ui.h,
// Ui::MakeViewerWindow).
enum class BrowserKind { Plain, ViewerHost };

// The browser control of a window, and its widget for the window to hold; the browser keeps a
// reference on the widget while it lives. BrowserWidget and DeliverExternalCall take only
// browsers MakeBrowser made.
std::unique_ptr<Browser> MakeBrowser(BrowserKind kind);
GtkWidget* BrowserWidget(Browser& browser);
// Hands a call to the browser's external handler as if the page had made it; dropped when there
// is no handler.
void DeliverExternalCall(Browser& browser, const ExternalCall& call);

std::unique_ptr<Window> MakeWindow(WindowEvents& events, BrowserKind kind);
std::unique_ptr<platform::ProgressDialog> MakeProgressDialog();

// Handles what is waiting in the main context, without blocking.
void DrainMessages();

}  // namespace tessaro::platform::gtk
