// The browser control on WebKitGTK: pages from file:// URIs, scripts run in the page's main world.
#include "platform/linux/ui_gtk.h"

namespace tessaro::platform::gtk {
namespace {

// The page's external object: every method call becomes a message to the host.
constexpr char kExternalChannel[] = "tessaroExternal";
constexpr char kExternalObjectScript[] =
    "(function () {"
    "  var post = function (name, argument) {"
    "    window.webkit.messageHandlers.tessaroExternal.postMessage("
    "        {name: String(name), argument: argument === undefined ? '' : String(argument)});"
    "  };"
    "  var external = new Proxy({}, {get: function (target, name) {"
    "    return function (argument) { post(name, argument); };"
    "  }});"
    "  Object.defineProperty(window, 'external', {value: external, configurable: true});"
    "})();";

std::string JsStringLiteral(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      g_snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

class WebKitBrowser final : public Browser {
 public:
  WebKitBrowser() {
    WebKitSettings* settings = webkit_settings_new();
    ObjectRef<WebKitSettings> settingsRef(settings);
    webkit_settings_set_enable_javascript(settings, TRUE);
    // A book's pages read their movies and documents beside them, and may reach servers.
    webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
    GtkWidget* view = webkit_web_view_new_with_settings(settings);
    view_ = ObjectRef<WebKitWebView>(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
  }

  ~WebKitBrowser() override {
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_.get());
    g_signal_handlers_disconnect_by_data(content, this);
  }

  WebKitBrowser(const WebKitBrowser&) = delete;
  WebKitBrowser& operator=(const WebKitBrowser&) = delete;

  GtkWidget* Widget() const { return GTK_WIDGET(view_.get()); }

  void Navigate(const std::u16string& address) override {
    const std::string text = Utf16ToUtf8(address);
    std::string uri;
    if (text.find("://") != std::string::npos || text.rfind("about:", 0) == 0) {
      uri = text;
    } else {
      GString8 absolute(g_canonicalize_filename(text.c_str(), nullptr));
      GString8 fileUri(g_filename_to_uri(absolute.get(), nullptr, nullptr));
      if (!fileUri) throw BrowserError("not a path the browser can load: " + text);
      uri = fileUri.get();
    }
    webkit_web_view_load_uri(view_.get(), uri.c_str());
  }

  bool HasDocument() override { return hasDocument_; }

  void RunScript(const std::string& script) override {
    if (!hasDocument_) return;
    const std::string code = ValidUtf8(script);
    webkit_web_view_evaluate_javascript(view_.get(), code.c_str(), static_cast<gssize>(code.size()), nullptr,
                                        nullptr, nullptr, OnScriptDone, nullptr);
  }

  void AddScriptToPages(const std::string& scriptFile) override {
    GString8 absolute(g_canonicalize_filename(ValidUtf8(scriptFile).c_str(), nullptr));
    GString8 fileUri(g_filename_to_uri(absolute.get(), nullptr, nullptr));
    if (!fileUri) return;
    // Added as a script element, so the script knows its own address and finds the files beside it.
    const std::string source =
        "(function () {"
        "  var add = function () {"
        "    var s = document.createElement('script'); s.src = " + JsStringLiteral(fileUri.get()) + ";"
        "    (document.head || document.documentElement).appendChild(s);"
        "  };"
        "  if (document.documentElement) add(); else document.addEventListener('DOMContentLoaded', add);"
        "})();";
    AddUserScript(source);
  }

  void SetExternalHandler(ExternalHandler handler) override {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_.get());
    if (!external_) {
      webkit_user_content_manager_register_script_message_handler(content, kExternalChannel);
      g_signal_connect(content, "script-message-received::tessaroExternal", G_CALLBACK(OnExternalMessage), this);
      AddUserScript(kExternalObjectScript);
    }
    external_ = std::move(handler);
  }

 private:
  void AddUserScript(const std::string& source) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_.get()), script);
    webkit_user_script_unref(script);
  }

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<WebKitBrowser*>(self)->hasDocument_ = true;
  }

  static void OnScriptDone(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    // A page without the function, or a script that throws: the call is simply lost.
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
  }

  static void OnExternalMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* browser = static_cast<WebKitBrowser*>(self);
    if (!browser->external_) return;
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_object(message)) return;
    auto property = [message](const char* name) {
      ObjectRef<JSCValue> value(jsc_value_object_get_property(message, name));
      GString8 text(value.get() ? jsc_value_to_string(value.get()) : nullptr);
      return text ? std::string(text.get()) : std::string();
    };
    browser->external_({property("name"), property("argument")});
  }

  ObjectRef<WebKitWebView> view_;
  ExternalHandler external_;
  bool hasDocument_ = false;
};

std::unique_ptr<Browser> MakeBrowser() { return std::make_unique<WebKitBrowser>(); }
GtkWidget* BrowserWidget(Browser& browser) { return static_cast<WebKitBrowser&>(browser).Widget(); }

}  // namespace tessaro::platform::gtk
