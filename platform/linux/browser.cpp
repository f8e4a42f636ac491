// The browser control on WebKitGTK: pages from file:// URIs, scripts run in the page's main world.
#include "platform/linux/ui_gtk.h"

namespace tessaro::platform::gtk {
namespace {

// The page's external object: every method call becomes a message to the host.
constexpr char kExternalChannel[] = "tessaroExternal";
// Given only to pages of the origin the host navigated to (the book's own), not to other sites a
// book page links to; the host also drops messages from pages of any other origin.
constexpr char kExternalObjectScript[] =
    "(function () {"
    "  if (location.protocol + '//' + location.host !== %s) return;"
    "  var post = function (name, argument) {"
    "    window.webkit.messageHandlers.tessaroExternal.postMessage("
    "        {name: String(name), argument: argument === undefined ? '' : String(argument)});"
    "  };"
    "  var external = new Proxy({}, {get: function (target, name) {"
    "    return function (argument) { post(name, argument); };"
    "  }});"
    "  Object.defineProperty(window, 'external', {value: external, configurable: true});"
    "})();";

std::string JsStringLiteral(std::string_view text);

// "scheme://host[:port]" of an address, as a page's script sees its own ("file://" for files);
// "" for no address.
std::string OriginOf(const char* uri) {
  if (!uri) return {};
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return {};
  std::string origin = std::string(g_uri_get_scheme(parsed)) + "://";
  if (const char* host = g_uri_get_host(parsed)) origin += host;
  if (g_uri_get_port(parsed) != -1) origin += ":" + std::to_string(g_uri_get_port(parsed));
  g_uri_unref(parsed);
  return origin;
}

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
  explicit WebKitBrowser(BrowserKind kind) {
    WebKitSettings* settings = webkit_settings_new();
    ObjectRef<WebKitSettings> settingsRef(settings);
    webkit_settings_set_enable_javascript(settings, TRUE);
    // A book's pages read their movies and documents beside them, and may reach servers.
    webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
    GtkWidget* view = nullptr;
    if (kind == BrowserKind::ViewerHost) {
      ConfigureViewerHost(settings);
      // Nothing of the pages is kept between runs or served from a cache: a context of its own
      // that stores nothing on disk, with the smallest memory cache.
      ObjectRef<WebKitWebContext> context(webkit_web_context_new_ephemeral());
      webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
      view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "settings", settings, nullptr));
    } else {
      // The launcher leaves nothing outside the book folder: no caches or site data on disk.
      ObjectRef<WebKitWebContext> context(webkit_web_context_new_ephemeral());
      view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "settings", settings, nullptr));
    }
    view_ = ObjectRef<WebKitWebView>(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
  }

  ~WebKitBrowser() override {
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_.get());
    g_signal_handlers_disconnect_by_data(content, this);
    if (externalScript_) webkit_user_script_unref(externalScript_);
  }

  WebKitBrowser(const WebKitBrowser&) = delete;
  WebKitBrowser& operator=(const WebKitBrowser&) = delete;

  GtkWidget* Widget() const { return GTK_WIDGET(view_.get()); }

  void Deliver(const ExternalCall& call) {
    if (external_) external_(call);
  }

  void Navigate(const std::u16string& address) override {
    const std::string text = Utf16ToUtf8(address);
    std::string uri;
    if (text.find("://") != std::string::npos || text.rfind("about:", 0) == 0) {
      uri = text;
    } else {
      // A path may carry a query for the page ("velloraquint.html?pn=3"), unless the whole text
      // names a file.
      std::string path = text;
      std::string query;
      const std::size_t mark = text.find('?');
      if (mark != std::string::npos && !g_file_test(text.c_str(), G_FILE_TEST_EXISTS)) {
        path = text.substr(0, mark);
        GString8 escaped(g_uri_escape_string(text.c_str() + mark + 1, G_URI_RESERVED_CHARS_ALLOWED_IN_PATH "?", FALSE));
        query = std::string("?") + escaped.get();
      }
      GString8 absolute(g_canonicalize_filename(path.c_str(), nullptr));
      GString8 fileUri(g_filename_to_uri(absolute.get(), nullptr, nullptr));
      if (!fileUri) throw BrowserError("not a path the browser can load: " + text);
      uri = fileUri.get() + query;
    }
    origin_ = OriginOf(uri.c_str());
    if (external_) InstallExternalObject();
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
    }
    external_ = std::move(handler);
    InstallExternalObject();
  }

 private:
  // The viewer's browser host: the standard context menu and keys are WebKit's own (nothing is
  // connected to change them); images, video and sound load and play without a gesture; no
  // plug-ins; no inspector; script errors and console messages go nowhere.
  static void ConfigureViewerHost(WebKitSettings* settings) {
    webkit_settings_set_auto_load_images(settings, TRUE);
    webkit_settings_set_enable_media(settings, TRUE);
    webkit_settings_set_enable_webaudio(settings, TRUE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    webkit_settings_set_enable_page_cache(settings, FALSE);
  }

  void AddUserScript(const std::string& source) { webkit_user_script_unref(NewUserScript(source)); }

  // Adds a script to every page; returns it with a reference of the caller's.
  WebKitUserScript* NewUserScript(const std::string& source) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_.get()), script);
    return script;
  }

  // The external object's script, for the current origin in place of an earlier one.
  void InstallExternalObject() {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_.get());
    if (externalScript_) {
      webkit_user_content_manager_remove_script(content, externalScript_);
      webkit_user_script_unref(externalScript_);
    }
    std::string source = kExternalObjectScript;
    source.replace(source.find("%s"), 2, JsStringLiteral(origin_));
    externalScript_ = NewUserScript(source);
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
    // A page of another origin may call the handler directly, without the object.
    if (OriginOf(webkit_web_view_get_uri(browser->view_.get())) != browser->origin_) return;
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
  std::string origin_;  // of the pages the host navigated to
  WebKitUserScript* externalScript_ = nullptr;
  bool hasDocument_ = false;
};

std::unique_ptr<Browser> MakeBrowser(BrowserKind kind) { return std::make_unique<WebKitBrowser>(kind); }
GtkWidget* BrowserWidget(Browser& browser) { return static_cast<WebKitBrowser&>(browser).Widget(); }
void DeliverExternalCall(Browser& browser, const ExternalCall& call) {
  static_cast<WebKitBrowser&>(browser).Deliver(call);
}

}  // namespace tessaro::platform::gtk
